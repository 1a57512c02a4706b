/*
 * Formats the benchmark's results on standard output: a table of minimum, median and maximum per
 * agent, the dialer's target lines, start-up moments run by run and per-run notes, plus a separate
 * day report. Each row is a Figure whose Sampler pulls one list of numbers out of an agent's runs,
 * either one value per run (PerRun) or every call's value (PerCall). The first AgentResults is
 * taken as the dialer: targets are checked against its median, and ratio columns divide its median
 * by each other agent's. PrintReport calls the sections in a fixed order and prints nothing for an
 * empty result list.
 */
#include "report.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

using Samples = std::vector<double>;
using Sampler = std::function<Samples(const std::vector<RunFigures>&)>;

// One row of the table and, where target or ratioTarget is set, one target line; samples is
// evaluated afresh for each agent and each use.
struct Figure {
    QString label;
    Sampler samples;
    int decimals;
    std::optional<double> target;  // the dialer's median must not exceed it
    QString unit;
    bool needsEveryShortCall = false;  // met only when every short call of every run completed
    // The dialer's median must not exceed this many times that agent's median of the same run.
    std::optional<std::pair<QString, double>> ratioTarget = std::nullopt;
};

// field points at an optional member; runs where it is empty add no sample, so a figure measured
// in only some runs has fewer samples. scale converts units, e.g. 61440 KiB times 1/1024 is 60
// MiB.
Sampler PerRun(std::optional<double> RunFigures::*field, double scale = 1.0) {
    return [field, scale](const std::vector<RunFigures>& runs) {
        Samples samples;
        for (const RunFigures& run : runs) {
            if (run.*field) {
                samples.push_back(*(run.*field) * scale);
            }
        }
        return samples;
    };
}

// Concatenates every run's per-call values into one list, so a run with more calls weighs more in
// the median.
Sampler PerCall(std::vector<double> RunFigures::*field) {
    return [field](const std::vector<RunFigures>& runs) {
        Samples samples;
        for (const RunFigures& run : runs) {
            samples.insert(samples.end(), (run.*field).begin(), (run.*field).end());
        }
        return samples;
    };
}

// Rows are built by position: label, sampler, decimals, target, unit, then needsEveryShortCall and
// ratioTarget; {} as target leaves the row without a target line. This order is the order of the
// table and of the target lines.
std::vector<Figure> Figures(int shortCalls) {
    constexpr double kMiB = 1.0 / 1024.0;
    return {
        {"process start to registered", PerRun(&RunFigures::startToRegisteredMs), 1, 150, "ms",
         false, std::make_pair(QStringLiteral("linphonec"), 1.0)},
        {"start to handset mapped on X (norvexa-x)", PerRun(&RunFigures::startToWindowMappedMs), 1,
         80, "ms"},
        {"RSS idle, registered", PerRun(&RunFigures::residentIdleKiB, kMiB), 1, 60, "MiB"},
        {"private (anonymous) RSS idle", PerRun(&RunFigures::anonymousIdleKiB, kMiB), 1, 15, "MiB"},
        {"peak RSS (VmHWM) by the idle reading", PerRun(&RunFigures::peakKiB, kMiB), 1, 80, "MiB"},
        {"idle wake-ups, all threads", PerRun(&RunFigures::idleWakeUpsPerSecond), 2, 0.5, "per s"},
        {"idle CPU, registered", PerRun(&RunFigures::idleCpuPercent), 3, 0.01, "% of a core"},
        {"idle CPU, registered, after the calls", PerRun(&RunFigures::idleAfterCallsCpuPercent), 3,
         0.01, "% of a core"},
        {"idle wake-ups after the calls, all threads",
         PerRun(&RunFigures::idleAfterCallsWakeUpsPerSecond), 2, 0.5, "per s"},
        {"dial to INVITE at the far end (norvexa-x: from the Pickup click, tone preview "
         "included)",
         PerCall(&RunFigures::dialToInviteMs),
         2,
         {},
         "ms"},
        {"200 OK to ACK", PerCall(&RunFigures::okToAckMs), 2, 3, "ms"},
        {"hang-up to BYE", PerCall(&RunFigures::hangUpToByeMs), 2, 1, "ms"},
        {"CPU in a PCMU call", PerRun(&RunFigures::callCpuPercent), 2, 1.5, "% of a core", false,
         std::make_pair(QStringLiteral("baresip-x"), 0.9)},
        {QStringLiteral("RSS growth over %1 short calls").arg(shortCalls),
         PerRun(&RunFigures::residentGrowthKiB), 0, 200, "KiB", true},
        {"start to main(), libraries loaded (dialer)",
         PerRun(&RunFigures::startToMainMs),
         1,
         {},
         "ms"},
        {"start to window drawn (dialer)", PerRun(&RunFigures::startToPaintedMs), 1, {}, "ms"},
        {"start to start-up sequence done (dialer)",
         PerRun(&RunFigures::startToInitialisedMs),
         1,
         {},
         "ms"},
        {"tone preview, Pickup to dial (dialer)", PerCall(&RunFigures::previewMs), 1, {}, "ms"},
        {"CPU in a call's first seconds, ringback playing (dialer)",
         PerRun(&RunFigures::callStartCpuPercent),
         2,
         {},
         "% of a core"},
    };
}

// Takes the vector by value so sorting leaves the caller's samples alone. An even count averages
// the two middle values, e.g. {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives 2.5.
std::optional<double> Median(Samples samples) {
    if (samples.empty()) {
        return std::nullopt;
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

// An agent without samples for a figure shows "-" in its cell.
QString Spread(const Samples& samples, int decimals) {
    if (samples.empty()) {
        return QStringLiteral("-");
    }
    const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
    return QStringLiteral("%1 / %2 / %3")
        .arg(*lowest, 0, 'f', decimals)
        .arg(*Median(samples), 0, 'f', decimals)
        .arg(*highest, 0, 'f', decimals);
}

// Dialer median over the other agent's, e.g. 3.0 over 2.0 prints 1.50. A zero other median prints
// 1.00 when both are zero and inf otherwise, instead of dividing by zero.
QString Ratio(const Samples& ours, const Samples& theirs) {
    const auto mine = Median(ours);
    const auto other = Median(theirs);
    if (!mine || !other) {
        return QStringLiteral("-");
    }
    if (*other == 0.0) {
        return *mine == 0.0 ? QStringLiteral("1.00") : QStringLiteral("inf");
    }
    return QString::number(*mine / *other, 'f', 2);
}

// Each cell is padded to its column width plus two spaces; trimming drops the padding after the
// last cell.
void PrintRow(const QStringList& cells, const std::vector<int>& widths) {
    QString line;
    for (int column = 0; column < cells.size(); ++column) {
        line += cells[column].leftJustified(widths[column] + 2);
    }
    std::printf("%s\n", qPrintable(line.trimmed()));
}

// No runs at all counts as not completed, so a target that needs the short calls is then not met.
bool AllShortCallsCompleted(const std::vector<RunFigures>& runs, int shortCalls) {
    return !runs.empty() && std::all_of(runs.begin(), runs.end(), [shortCalls](const auto& run) {
        return run.shortCallsCompleted == shortCalls;
    });
}

// Columns are the label, one spread per agent, then one ratio per agent after the first. Widths
// are taken over all rows, header included, before any row is printed, so the columns line up.
void PrintTable(const std::vector<AgentResults>& results, const std::vector<Figure>& figures) {
    QStringList header{QStringLiteral("figure (min / median / max)")};
    for (const AgentResults& agent : results) {
        header << agent.name;
    }
    // Ratio columns appear only with two or more agents.
    for (std::size_t other = 1; other < results.size(); ++other) {
        header << results[0].name + '/' + results[other].name;
    }
    std::vector<QStringList> rows{header};
    for (const Figure& figure : figures) {
        QStringList row{figure.label + " (" + figure.unit + ")"};
        for (const AgentResults& agent : results) {
            row << Spread(figure.samples(agent.runs), figure.decimals);
        }
        for (std::size_t other = 1; other < results.size(); ++other) {
            row << Ratio(figure.samples(results[0].runs), figure.samples(results[other].runs));
        }
        rows.push_back(row);
    }
    std::vector<int> widths(header.size(), 0);
    for (const QStringList& row : rows) {
        for (int column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], static_cast<int>(row[column].size()));
        }
    }
    for (const QStringList& row : rows) {
        PrintRow(row, widths);
    }
}

// Returns nullptr when no agent of that name ran; the pointer refers into results.
const AgentResults* AgentNamed(const std::vector<AgentResults>& results, const QString& name) {
    const auto found =
        std::find_if(results.begin(), results.end(),
                     [&name](const AgentResults& agent) { return agent.name == name; });
    return found == results.end() ? nullptr : &*found;
}

// Compares the first agent's median with the named agent's. A missing agent, a missing median or a
// non-positive other median prints NOT MET with "not measured" instead of dividing.
void PrintRatioTargets(const std::vector<AgentResults>& results,
                       const std::vector<Figure>& figures) {
    for (const Figure& figure : figures) {
        if (!figure.ratioTarget) {
            continue;
        }
        const auto& [name, most] = *figure.ratioTarget;
        const QString condition =
            QStringLiteral("%1 <= %2 x %3's").arg(figure.label).arg(most).arg(name);
        const AgentResults* other = AgentNamed(results, name);
        const auto mine = Median(figure.samples(results[0].runs));
        const auto theirs = other ? Median(figure.samples(other->runs)) : std::nullopt;
        if (!mine || !theirs || *theirs <= 0.0) {
            std::printf("  %-8s %s: not measured\n", "NOT MET", qPrintable(condition));
            continue;
        }
        // E.g. medians 120 and 150 ms against a bound of 1.0 give 0.80, met.
        const double ratio = *mine / *theirs;
        std::printf("  %-8s %s: %.2f\n", ratio <= most ? "met" : "NOT MET", qPrintable(condition),
                    ratio);
    }
}

// Only figures with an absolute target print a line, met when the dialer's median is at or below
// it.
void PrintTargets(const AgentResults& dialer, const std::vector<Figure>& figures, int shortCalls) {
    std::printf("\nTargets of %s (its median):\n", qPrintable(dialer.name));
    for (const Figure& figure : figures) {
        if (!figure.target) {
            continue;
        }
        const auto median = Median(figure.samples(dialer.runs));
        // A figure with no samples has no median and is NOT MET.
        bool met = median && *median <= *figure.target;
        QString condition =
            QStringLiteral("%1 <= %2 %3").arg(figure.label).arg(*figure.target).arg(figure.unit);
        // Such a figure also needs every run to have completed all short calls, and the printed
        // condition says so.
        if (figure.needsEveryShortCall) {
            met = met && AllShortCallsCompleted(dialer.runs, shortCalls);
            condition += QStringLiteral(", all %1 calls completed in every run").arg(shortCalls);
        }
        const QString measured =
            median ? QString::number(*median, 'f', figure.decimals) + ' ' + figure.unit
                   : QStringLiteral("not measured");
        std::printf("  %-8s %s: %s\n", met ? "met" : "NOT MET", qPrintable(condition),
                    qPrintable(measured));
    }
}

// What moves the start-up: each run's moments beside the machine's load as it started.
void PrintStartUps(const std::vector<AgentResults>& results) {
    // Absent moments print "-" so each run line keeps all its positions.
    auto moment = [](const std::optional<double>& ms) {
        return ms ? QString::number(*ms, 'f', 1) : QStringLiteral("-");
    };
    for (const AgentResults& agent : results) {
        std::printf(
            "\nStart-up of %s run by run (ms from start: handset mapped, login shown and "
            "clicked, registered; by then CPU used, main thread's wait for a processor; load "
            "average):\n",
            qPrintable(agent.name));
        for (std::size_t run = 0; run < agent.runs.size(); ++run) {
            const RunFigures& figures = agent.runs[run];
            std::printf("  run %zu: %s, %s, %s; %s, %s; load %s\n", run + 1,
                        qPrintable(moment(figures.startToWindowMappedMs)),
                        qPrintable(moment(figures.startToLoginShownMs)),
                        qPrintable(moment(figures.startToRegisteredMs)),
                        qPrintable(moment(figures.startUpCpuMs)),
                        qPrintable(moment(figures.startUpWaitedMs)),
                        qPrintable(figures.loadAtStart));
        }
    }
}

// Adds to each run's recorded problems a short-call shortfall and a note when the program was more
// than one process; runs with nothing to report print nothing.
void PrintProblems(const std::vector<AgentResults>& results, int shortCalls) {
    for (const AgentResults& agent : results) {
        for (std::size_t run = 0; run < agent.runs.size(); ++run) {
            const RunFigures& figures = agent.runs[run];
            QStringList problems = figures.problems;
            if (figures.shortCallsCompleted != shortCalls) {
                problems << QStringLiteral("%1 of %2 short calls completed")
                                .arg(figures.shortCallsCompleted)
                                .arg(shortCalls);
            }
            if (figures.processes > 1) {
                problems << QStringLiteral("%1 processes (memory and CPU are their sum)")
                                .arg(figures.processes);
            }
            if (!problems.isEmpty()) {
                std::printf("  %s run %zu: %s\n", qPrintable(agent.name), run + 1,
                            qPrintable(problems.join(QStringLiteral("; "))));
            }
        }
    }
}

}  // namespace

// results[0] is taken as the dialer for ratios and targets, and the run count in the heading is
// its count.
void PrintReport(const std::vector<AgentResults>& results, const RunSettings& settings) {
    if (results.empty()) {
        return;
    }
    const std::vector<Figure> figures = Figures(settings.shortCalls);
    std::printf(
        "\nNorvexa Softphone benchmark: %zu run(s) per agent against SIPp on 127.0.0.1; per run "
        "%lld s idle, one call measured %lld s, %d short calls.\n"
        "Moments from SIPp's message trace, memory from /proc/<pid>/status, CPU from "
        "/proc/<pid>/task/*/schedstat.\n"
        "Per-run figures over runs; latencies over every call of every run. Ratios: medians.\n"
        "Memory growth: from before the short calls to 35 s after them (the SIP transactions "
        "of the last calls have ended).\n\n",
        results[0].runs.size(), static_cast<long long>(settings.idleWindow.count()),
        static_cast<long long>(settings.callWindow.count()), settings.shortCalls);
    PrintTable(results, figures);
    PrintTargets(results[0], figures, settings.shortCalls);
    PrintRatioTargets(results, figures);
    PrintStartUps(results);
    std::printf("\nNotes:\n");
    PrintProblems(results, settings.shortCalls);
    std::fflush(stdout);
}

// A run without day figures prints its problems instead. The calls line is met when at least
// dayCalls calls completed, the run has no problems and refreshes reach dayCalls too; the RSS line
// needs the same calls and growth of at most 200 KiB; threads and descriptors must not rise from
// the warm-up readings.
void PrintDayReport(const std::vector<AgentResults>& results, const RunSettings& settings) {
    std::printf(
        "\nA day in a few minutes: %d calls back to back, and more until the registration, "
        "granted for %lld s at a time, has been refreshed as often; memory, threads and "
        "descriptors after %d calls and 35 s after the last.\n",
        settings.dayCalls, static_cast<long long>(settings.dayExpiry.count()), 50);
    for (const AgentResults& agent : results) {
        for (std::size_t run = 0; run < agent.runs.size(); ++run) {
            const RunFigures& figures = agent.runs[run];
            if (!figures.day) {
                std::printf("  %s run %zu: not measured: %s\n", qPrintable(agent.name), run + 1,
                            qPrintable(figures.problems.join(QStringLiteral("; "))));
                continue;
            }
            const DayFigures& day = *figures.day;
            // Growth is end minus after-warm-up, printed with a sign, e.g. 51200 then 51350 KiB
            // prints +150 KiB.
            const qint64 growth = day.residentAtEndKiB - day.residentAfterWarmUpKiB;
            const bool allCalls =
                day.callsCompleted >= settings.dayCalls && figures.problems.isEmpty();
            std::printf(
                "  %s run %zu: %d calls completed and %d refreshes (%d of each asked: %s) in %.1f "
                "min\n"
                "    RSS %lld KiB after the warm-up, %lld KiB at the end: %+lld KiB (%s <= 200 "
                "KiB)\n"
                "    of it private (anonymous): %lld KiB after the warm-up, %lld KiB at the end: "
                "%+lld KiB\n"
                "    threads %d -> %d (%s), descriptors %d -> %d (%s)\n",
                qPrintable(agent.name), run + 1, day.callsCompleted, day.refreshes,
                settings.dayCalls,
                allCalls && day.refreshes >= settings.dayCalls ? "met" : "NOT MET", day.minutes,
                static_cast<long long>(day.residentAfterWarmUpKiB),
                static_cast<long long>(day.residentAtEndKiB), static_cast<long long>(growth),
                allCalls && growth <= 200 ? "met" : "NOT MET",
                static_cast<long long>(day.anonymousAfterWarmUpKiB),
                static_cast<long long>(day.anonymousAtEndKiB),
                static_cast<long long>(day.anonymousAtEndKiB - day.anonymousAfterWarmUpKiB),
                day.threadsAfterWarmUp, day.threadsAtEnd,
                day.threadsAtEnd <= day.threadsAfterWarmUp ? "met" : "NOT MET",
                day.descriptorsAfterWarmUp, day.descriptorsAtEnd,
                day.descriptorsAtEnd <= day.descriptorsAfterWarmUp ? "met" : "NOT MET");
            if (!figures.problems.isEmpty()) {
                std::printf("    problems: %s\n",
                            qPrintable(figures.problems.join(QStringLiteral("; "))));
            }
        }
    }
    std::fflush(stdout);
}
