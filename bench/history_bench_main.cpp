// The dialer with years of history: start-up, the call history dialog, the phone book and the
// recording of a call, measured with the fixture of call_log_fixture.h against empty files.
// Prints the median (and the spread) of each figure over the runs and one met / NOT MET per
// target.
//
//   norvexa-bench-history [--runs n] [--records n] [--phone-book n]
#include <signal.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "call_log_fixture.h"
#include "data/call_log.h"
#include "dialer_options.h"
#include "platform/platform_services.h"
#include "platform/ui/app_identity.h"
#include "platform/ui/message_boxes.h"
#include "ui/call_history_dialog.h"
#include "ui/phone_book_dialog.h"
#include "wall_clock.h"

namespace {

constexpr int kGenerousMs = 60000;
constexpr int kAppendsPerRun = 100;

struct Settings {
    int runs = 5;
    HistorySize size;
};

std::optional<Settings> ParseSettings(const QStringList& arguments) {
    Settings settings;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        bool read = i + 1 < arguments.size();
        const int value = read ? arguments[i + 1].toInt(&read) : 0;
        if (!read || value < 1) {
            return std::nullopt;
        }
        if (arguments[i] == QLatin1String("--runs")) {
            settings.runs = value;
        } else if (arguments[i] == QLatin1String("--records")) {
            settings.size.recordsPerLog = value;
        } else if (arguments[i] == QLatin1String("--phone-book")) {
            settings.size.phoneBookEntries = value;
        } else {
            return std::nullopt;
        }
    }
    return settings;
}

class CountedBoxes : public IMessageBoxes {
  public:
    void ShowMessage(const QString& text, Icon) override { Say(text); }
    void ShowEngineError(const QString& text) override { Say(text); }
    void ShowNotice(const QString& text) override { Say(text); }

  private:
    static void Say(const QString& text) { std::fprintf(stderr, "box: %s\n", qPrintable(text)); }
};

// The figure's value in a /proc status file, in KiB.
qint64 StatusKib(qint64 pid, const char* name) {
    QFile status(pid == 0 ? QStringLiteral("/proc/self/status")
                          : QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One figure's values, one a run, for the empty and the full files.
struct Figure {
    const char* name;
    const char* unit;
    std::vector<double> empty;
    std::vector<double> full;
};

double MillisSince(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// A user's home for the dialer: its data, settings and run-time folders.
struct Home {
    QTemporaryDir root;
    QString DataFolder() const {
        return root.filePath(QStringLiteral("share/%1/%2")
                                 .arg(AppIdentity::kSettingsOrganisation,
                                      AppIdentity::kSettingsApplication));
    }
};

struct StartFigures {
    double painted = 0;      // ms from the process start to the window's first paint
    double initialised = 0;  // ms from the process start to the end of the start-up sequence
    double rssKib = 0;       // resident memory then
};

// Starts the dialer of the benchmark as the user's program is started, and ends it once its
// start-up is over. Registration goes nowhere: the figures end before it matters.
std::optional<StartFigures> MeasureStart(const Home& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.root.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.root.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       home.root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.root.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess dialer;
    dialer.setProcessEnvironment(environment);
    dialer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const DialerOptions options{QStringLiteral("127.0.0.1:9"), QStringLiteral("bench"),
                                QStringLiteral("bench"),
                                WebEndpoint{QStringLiteral("http"), QStringLiteral("127.0.0.1"), QStringLiteral("9")}};
    const qint64 started = WallMicros();
    dialer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/norvexa-bench-dialer"),
                 DialerArguments(options));
    StartFigures figures;
    std::optional<qint64> painted;
    std::optional<qint64> initialised;
    QElapsedTimer bound;
    bound.start();
    while (!initialised && bound.elapsed() < kGenerousMs &&
           dialer.waitForReadyRead(static_cast<int>(kGenerousMs - bound.elapsed()))) {
        while (dialer.canReadLine()) {
            const QList<QByteArray> words = dialer.readLine().trimmed().split(' ');
            if (words.value(0) == dialer_report::kPainted) {
                painted = words.value(1).toLongLong();
            } else if (words.value(0) == dialer_report::kInitialised) {
                initialised = words.value(1).toLongLong();
            }
        }
    }
    if (initialised) {
        figures.rssKib = static_cast<double>(StatusKib(dialer.processId(), "VmRSS"));
    }
    dialer.closeWriteChannel();  // the dialer ends as its close button ends it
    if (!dialer.waitForFinished(kGenerousMs)) {
        ::kill(static_cast<pid_t>(dialer.processId()), SIGKILL);
        dialer.waitForFinished(kGenerousMs);
    }
    if (!painted || !initialised) {
        return std::nullopt;
    }
    figures.painted = static_cast<double>(*painted - started) / 1000;
    figures.initialised = static_cast<double>(*initialised - started) / 1000;
    return figures;
}

// Until the widget and all it shows have been painted.
void PaintNow(QWidget& widget) {
    QCoreApplication::processEvents();
    widget.repaint();
}

struct HistoryFigures {
    double openOnDialled = 0;
    double openOnMissed = 0;
    double slowestTabSwitch = 0;
    double growthKib = 0;  // resident memory while the dialog is open, beyond that before
    double close = 0;      // Close: all three lists saved
};

HistoryFigures MeasureHistory(const PlatformServices& services) {
    HistoryFigures figures;
    {
        QElapsedTimer clock;
        clock.start();
        CallHistoryDialog dialog(services, CallLog::Dialled);
        dialog.show();
        PaintNow(dialog);
        figures.openOnDialled = MillisSince(clock);
    }
    const qint64 before = StatusKib(0, "VmRSS");
    QElapsedTimer clock;
    clock.start();
    CallHistoryDialog dialog(services, CallLog::Missed);
    dialog.show();
    PaintNow(dialog);
    figures.openOnMissed = MillisSince(clock);
    for (CallLog log : {CallLog::Received, CallLog::Dialled, CallLog::Missed, CallLog::Dialled}) {
        clock.start();
        dialog.showLog(log);
        PaintNow(dialog);
        figures.slowestTabSwitch = std::max(figures.slowestTabSwitch, MillisSince(clock));
    }
    figures.growthKib = static_cast<double>(StatusKib(0, "VmRSS") - before);
    clock.start();
    dialog.saveAndClose();
    figures.close = MillisSince(clock);
    return figures;
}

struct PhoneBookFigures {
    double open = 0;
    double growthKib = 0;
};

PhoneBookFigures MeasurePhoneBook(const PlatformServices& services) {
    const qint64 before = StatusKib(0, "VmRSS");
    QElapsedTimer clock;
    clock.start();
    PhoneBookDialog dialog(services);
    dialog.show();
    PaintNow(dialog);
    return {MillisSince(clock), static_cast<double>(StatusKib(0, "VmRSS") - before)};
}

// The median and the slowest of a run's appends of a call's record to the dialled calls' log.
std::pair<double, double> MeasureRecording(const DataDirectory& directory) {
    std::vector<double> each;
    for (int i = 0; i < kAppendsPerRun; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!AppendCallRecord(directory, CallLog::Dialled, QStringLiteral("0301234567"),
                              QDateTime::currentDateTime())) {
            return {-1, -1};
        }
        each.push_back(MillisSince(clock));
    }
    return {Median(each), *std::max_element(each.begin(), each.end())};
}

void PrintRow(const Figure& figure, double target, bool againstEmpty) {
    const double empty = figure.empty.empty() ? 0 : Median(figure.empty);
    const double full = Median(figure.full);
    const auto [low, high] = std::minmax_element(figure.full.begin(), figure.full.end());
    const double judged = againstEmpty ? full - empty : full;
    std::printf("%-44s %10.2f %10.2f (%.2f-%.2f) %8.2f %-3s %.0f %s: %s\n", figure.name, empty,
                full, *low, *high, full - empty, againstEmpty ? "+" : "<=", target, figure.unit,
                judged <= target ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::optional<Settings> settings = ParseSettings(QApplication::arguments().mid(1));
    if (!settings) {
        std::fprintf(stderr, "usage: %s [--runs n] [--records n] [--phone-book n]\n", argv[0]);
        return 2;
    }
    Home empty;
    Home full;
    QDir().mkpath(empty.DataFolder());
    if (!WriteHistoryFixture(full.DataFolder(), settings->size)) {
        std::fprintf(stderr, "the history could not be written\n");
        return 1;
    }
    CountedBoxes boxes;
    Figure painted{"start to the window's first paint", "ms", {}, {}};
    Figure initialised{"start to the start-up sequence's end", "ms", {}, {}};
    Figure startRss{"RSS at the start-up sequence's end", "MiB", {}, {}};
    Figure openDialled{"history dialog opens on Dialed", "ms", {}, {}};
    Figure openMissed{"history dialog opens on Missed (sorted)", "ms", {}, {}};
    Figure tabSwitch{"slowest tab switch of four", "ms", {}, {}};
    Figure historyRss{"RSS growth with the history dialog open", "MiB", {}, {}};
    Figure close{"Close (all three logs saved)", "ms", {}, {}};
    Figure phoneBook{"phone book dialog opens", "ms", {}, {}};
    Figure phoneBookRss{"RSS growth with the phone book open", "MiB", {}, {}};
    Figure recording{"recording a call (median of 100)", "ms", {}, {}};
    Figure slowestRecording{"recording a call (slowest of 100)", "ms", {}, {}};
    for (int run = 0; run < settings->runs; ++run) {
        std::fprintf(stderr, "run %d of %d\n", run + 1, settings->runs);
        for (Home* home : {&empty, &full}) {
            const bool isFull = home == &full;
            auto add = [isFull](Figure& figure, double value) {
                (isFull ? figure.full : figure.empty).push_back(value);
            };
            const std::optional<StartFigures> start = MeasureStart(*home);
            if (!start) {
                std::fprintf(stderr, "the dialer did not start\n");
                return 1;
            }
            add(painted, start->painted);
            add(initialised, start->initialised);
            add(startRss, start->rssKib / 1024);

            PlatformServices services;
            services.messages = &boxes;
            services.dataDirectory = DataDirectory(home->DataFolder());
            const HistoryFigures history = MeasureHistory(services);
            add(openDialled, history.openOnDialled);
            add(openMissed, history.openOnMissed);
            add(tabSwitch, history.slowestTabSwitch);
            add(historyRss, history.growthKib / 1024);
            add(close, history.close);
            const PhoneBookFigures book = MeasurePhoneBook(services);
            add(phoneBook, book.open);
            add(phoneBookRss, book.growthKib / 1024);
            const auto [median, slowest] = MeasureRecording(services.dataDirectory);
            add(recording, median);
            add(slowestRecording, slowest);
            // The next run finds the files as they were, not in the form Close left them.
            if (isFull && !WriteHistoryFixture(full.DataFolder(), settings->size)) {
                std::fprintf(stderr, "the history could not be written again\n");
                return 1;
            }
        }
    }
    std::printf("%d runs; %d records in each call log, %d phone book entries\n", settings->runs,
                settings->size.recordsPerLog, settings->size.phoneBookEntries);
    std::printf("%-44s %10s %10s %13s %8s\n", "figure (medians)", "empty", "full", "(spread)",
                "full-empty");
    PrintRow(painted, 20, true);
    PrintRow(initialised, 20, true);
    PrintRow(startRss, 20, true);
    PrintRow(openDialled, 150, false);
    PrintRow(openMissed, 150, false);
    PrintRow(tabSwitch, 150, false);
    PrintRow(historyRss, 20, false);
    PrintRow(close, 150, false);
    PrintRow(phoneBook, 150, false);
    PrintRow(phoneBookRss, 20, false);
    PrintRow(recording, 5, false);
    PrintRow(slowestRecording, 5, false);
    return 0;
}
