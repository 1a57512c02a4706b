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
#include <map>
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

// Bounds the wait for the dialer's report lines, the wait for its exit, and the wait after a kill.
constexpr int kGenerousMs = 60000;
// One hour for a whole dialogs process, from its start to its exit.
constexpr int kDialogsBoundMs = 3600 * 1000;
// Each dialogs process appends this many records to the Dialled log, and times each one alone.
constexpr int kAppendsPerRun = 100;

// Options not given keep these defaults: five runs and the HistorySize defaults.
struct Settings {
    int runs = 5;
    HistorySize size;
};

// Reads flag and value pairs. An odd count, a value below 1 or not an integer, or an unknown flag
// fails the whole parse, and a repeated flag keeps its last value. For example, "--runs 3
// --records 500" gives 3 runs and 500 records per log, with the default phone book.
std::optional<Settings> ParseSettings(const QStringList& arguments) {
    Settings settings;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        // read first says whether a value follows; toInt then overwrites it with whether that
        // value converted.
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
    // pid 0 reads the benchmark's own process. A line such as "VmRSS:   2048 kB" yields 2048; -1
    // when the file cannot be opened or has no such line.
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

// Sorts its copy. An odd count gives the middle value and an even count the mean of the two middle
// ones, e.g. 4, 1, 3, 2 gives 2.5. Needs at least one value.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One figure's values, one a run, for the empty and the full files.
struct Figure {
    const char* name;
    const char* unit;
    // Filled by main with one value per run, for the home without history and for the home with
    // it.
    std::vector<double> empty;
    std::vector<double> full;
};

// Nanoseconds to fractional milliseconds, e.g. 2,500,000 ns gives 2.5.
double MillisSince(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// A user's home for the dialer: its data, settings and run-time folders.
struct Home {
    QTemporaryDir root;
    // The folder under root/share, which MeasureStart hands the dialer as XDG_DATA_HOME, named
    // after the settings organisation and application; the fixture is written here.
    QString DataFolder() const {
        return root.filePath(
            QStringLiteral("share/%1/%2")
                .arg(AppIdentity::kSettingsOrganisation, AppIdentity::kSettingsApplication));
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
    // Every user folder the dialer may look up points into this home, so each start sees only its
    // files; the offscreen platform needs no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.root.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       home.root.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       home.root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.root.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess dialer;
    dialer.setProcessEnvironment(environment);
    // The dialer's error output, with the box texts, passes through; its standard output stays
    // here for the report lines.
    dialer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const DialerOptions options{
        QStringLiteral("127.0.0.1:9"), QStringLiteral("bench"), QStringLiteral("bench"),
        WebEndpoint{QStringLiteral("http"), QStringLiteral("127.0.0.1"), QStringLiteral("9")}};
    // Taken just before the start, so the figures include launching the process; both processes
    // read WallMicros, so their moments compare.
    const qint64 started = WallMicros();
    dialer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/norvexa-bench-dialer"),
                 DialerArguments(options));
    StartFigures figures;
    std::optional<qint64> painted;
    std::optional<qint64> initialised;
    QElapsedTimer bound;
    bound.start();
    // Ends once the start-up has ended, once the bound has passed, or when no output arrives in
    // the time left, which shrinks each pass so the whole wait stays within kGenerousMs.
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
    // End of input makes the driver's ReadCommands close the window, as the close button would.
    dialer.closeWriteChannel();  // the dialer ends as its close button ends it
    // A dialer that does not end is killed and waited for again, so none outlives its run.
    if (!dialer.waitForFinished(kGenerousMs)) {
        ::kill(static_cast<pid_t>(dialer.processId()), SIGKILL);
        dialer.waitForFinished(kGenerousMs);
    }
    if (!painted || !initialised) {
        return std::nullopt;
    }
    // Microseconds since the start, in milliseconds: a paint 180,000 µs after started gives 180
    // ms.
    figures.painted = static_cast<double>(*painted - started) / 1000;
    figures.initialised = static_cast<double>(*initialised - started) / 1000;
    return figures;
}

// Until the widget and all it shows have been painted.
void PaintNow(QWidget& widget) {
    // Pending events such as the show are handled first; repaint then paints at once instead of
    // queueing, so the timed span includes the painting.
    QCoreApplication::processEvents();
    widget.repaint();
}

// Writes the "name value" lines that DialogFigures reads back from this process's output.
void Say(const char* figure, double value) {
    std::printf("%s %f\n", figure, value);
}

// Own RSS now minus before, in MiB: 20,480 KiB more gives 20.
double RssGrowthMib(qint64 beforeKib) {
    return static_cast<double>(StatusKib(0, "VmRSS") - beforeKib) / 1024;
}

// The dialogs on the files of the data folder, in a process of their own so that its memory is
// that of a dialer opening them for the first time: prints one line per figure.
void MeasureDialogs(const QString& dataFolder) {
    CountedBoxes boxes;
    PlatformServices services;
    services.messages = &boxes;
    services.dataDirectory = DataDirectory(dataFolder);
    // Baseline before any dialog exists, so history-rss is what the history dialog added.
    qint64 before = StatusKib(0, "VmRSS");
    QElapsedTimer clock;
    {
        clock.start();
        // The opening time counts construction, showing and the first full paint on Missed.
        CallHistoryDialog dialog(services, CallLog::Missed);
        dialog.show();
        PaintNow(dialog);
        Say("history-missed", MillisSince(clock));
        double slowest = 0;
        // Visits each log and comes back to Missed and Dialled; only the slowest of the four
        // switches is kept.
        for (CallLog log :
             {CallLog::Received, CallLog::Dialled, CallLog::Missed, CallLog::Dialled}) {
            clock.start();
            dialog.showLog(log);
            PaintNow(dialog);
            slowest = std::max(slowest, MillisSince(clock));
        }
        Say("tab-switch", slowest);
        Say("history-rss", RssGrowthMib(before));
        clock.start();
        dialog.saveAndClose();
        Say("close", MillisSince(clock));
    }
    {
        clock.start();
        CallHistoryDialog dialog(services, CallLog::Dialled);
        dialog.show();
        PaintNow(dialog);
        Say("history-dialled", MillisSince(clock));
    }
    // New baseline, so the phone book's growth leaves out what the history dialogs kept.
    before = StatusKib(0, "VmRSS");
    {
        clock.start();
        PhoneBookDialog dialog(services);
        dialog.show();
        PaintNow(dialog);
        Say("phone-book", MillisSince(clock));
        Say("phone-book-rss", RssGrowthMib(before));
    }
    // Each append is timed alone. A failed append ends the process before the recording lines, and
    // main then stops on incomplete figures.
    std::vector<double> each;
    for (int i = 0; i < kAppendsPerRun; ++i) {
        clock.start();
        if (!AppendCallRecord(services.dataDirectory, CallLog::Dialled,
                              QStringLiteral("0301234567"), QDateTime::currentDateTime())) {
            return;
        }
        each.push_back(MillisSince(clock));
    }
    Say("recording", Median(each));
    Say("recording-slowest", *std::max_element(each.begin(), each.end()));
}

// Runs MeasureDialogs in a process of its own; the figures by name.
std::map<QByteArray, double> DialogFigures(const QString& dataFolder) {
    // Runs this same program with "--dialogs <folder>", which main passes to MeasureDialogs, so
    // each set of figures comes from a new process.
    QProcess measure;
    measure.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    measure.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--dialogs"), dataFolder});
    std::map<QByteArray, double> figures;
    // Lists of years of calls once took minutes to open.
    if (!measure.waitForFinished(kDialogsBoundMs)) {
        ::kill(static_cast<pid_t>(measure.processId()), SIGKILL);
        measure.waitForFinished(kGenerousMs);
        // An empty map after a timeout, which main reports as incomplete figures.
        return figures;
    }
    // Read only after the exit; only lines of exactly two words are kept, which drops the empty
    // last line.
    for (const QByteArray& line : measure.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2) {
            figures[words[0]] = words[1].toDouble();
        }
    }
    return figures;
}

// Judges either the difference of the medians or the full median against target. For example,
// empty 40 ms, full 55 ms and target 20 judged against empty gives 15 ≤ 20: met. Needs at least
// one full value.
void PrintRow(const Figure& figure, double target, bool againstEmpty) {
    const double empty = figure.empty.empty() ? 0 : Median(figure.empty);
    const double full = Median(figure.full);
    const auto [low, high] = std::minmax_element(figure.full.begin(), figure.full.end());
    const double judged = againstEmpty ? full - empty : full;
    const QString spread = QStringLiteral("(%1-%2)").arg(*low, 0, 'f', 2).arg(*high, 0, 'f', 2);
    std::printf("%-40s %9.2f %9.2f %21s %10.2f  %s %.0f %s: %s\n", figure.name, empty, full,
                qPrintable(spread), full - empty,
                againstEmpty ? "full-empty <=" : "full <=", target, figure.unit,
                judged <= target ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication, so both modes run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    // The child mode of DialogFigures, checked before the settings because "--dialogs" is not a
    // setting.
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--dialogs")) {
        MeasureDialogs(arguments[1]);
        return 0;
    }
    const std::optional<Settings> settings = ParseSettings(arguments);
    if (!settings) {
        std::fprintf(stderr, "usage: %s [--runs n] [--records n] [--phone-book n]\n", argv[0]);
        return 2;
    }
    // Two temporary homes: one holding only an empty data folder, one holding the fixture.
    Home empty;
    Home full;
    QDir().mkpath(empty.DataFolder());
    if (!WriteHistoryFixture(full.DataFolder(), settings->size)) {
        std::fprintf(stderr, "the history could not be written\n");
        return 1;
    }
    Figure painted{"start to the window's first paint", "ms", {}, {}};
    Figure initialised{"start to the start-up sequence's end", "ms", {}, {}};
    Figure startRss{"RSS at the start-up sequence's end", "MiB", {}, {}};
    struct Named {
        const char* key;
        Figure figure;
        double target;
    };
    // Each key must match a name that MeasureDialogs prints; a missing one ends the benchmark with
    // an error.
    std::vector<Named> dialogFigures = {
        {"history-missed", {"history opens on Missed (sorted)", "ms", {}, {}}, 150},
        {"history-dialled", {"history opens on Dialed", "ms", {}, {}}, 150},
        {"tab-switch", {"slowest of four tab switches", "ms", {}, {}}, 150},
        {"history-rss", {"RSS growth, history open, tabs seen", "MiB", {}, {}}, 20},
        {"close", {"Close (all three logs saved)", "ms", {}, {}}, 150},
        {"phone-book", {"phone book opens", "ms", {}, {}}, 150},
        {"phone-book-rss", {"RSS growth, phone book open", "MiB", {}, {}}, 20},
        {"recording", {"recording a call (median of 100)", "ms", {}, {}}, 5},
        {"recording-slowest", {"recording a call (slowest of 100)", "ms", {}, {}}, 5},
    };
    for (int run = 0; run < settings->runs; ++run) {
        std::fprintf(stderr, "run %d of %d\n", run + 1, settings->runs);
        // Each run measures the home without history first, then the home with it: one dialer
        // start, then one dialogs process.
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
            const std::map<QByteArray, double> figures = DialogFigures(home->DataFolder());
            for (Named& named : dialogFigures) {
                const auto found = figures.find(named.key);
                if (found == figures.end()) {
                    std::fprintf(stderr, "the dialogs' figures are incomplete\n");
                    return 1;
                }
                add(named.figure, found->second);
            }
            // The next run finds the files as they were, not in the form Close left them.
            if (isFull && !WriteHistoryFixture(full.DataFolder(), settings->size)) {
                std::fprintf(stderr, "the history could not be written again\n");
                return 1;
            }
        }
    }
    std::printf("%d runs; %d records in each call log, %d phone book entries\n", settings->runs,
                settings->size.recordsPerLog, settings->size.phoneBookEntries);
    std::printf("%-40s %9s %9s %21s %10s\n", "figure (medians)", "empty", "full", "(full: min-max)",
                "full-empty");
    // The start figures are judged by how much the history adds, against 20 ms or 20 MiB.
    PrintRow(painted, 20, true);
    PrintRow(initialised, 20, true);
    PrintRow(startRss, 20, true);
    for (const Named& named : dialogFigures) {
        // Of the dialog figures, only the memory ones, whose keys end in "-rss", are judged
        // against the home without history; the others are judged by the full median.
        PrintRow(named.figure, named.target, QByteArray(named.key).endsWith("-rss"));
    }
    return 0;
}
