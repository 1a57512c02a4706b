#include <signal.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "data/call_log.h"
#include "data/phone_book.h"
#include "data/saved_login.h"
#include "hostile/save_loop/saved_generations.h"
#include "platform/settings/settings_store.h"
#include "support/data_files.h"
#include "support/qt_printers.h"

// The dialer killed in the middle of saving its files: a process saves them over and over through
// the dialer's own save functions (save_loop/save_loop.cpp) and is killed with SIGKILL at random
// moments. After every kill each file must hold exactly what one whole save wrote, the last one
// that finished or the one that was under way, and load through the dialer's own loaders.

namespace {

using std::chrono::microseconds;

// The machines are shared and at times slow: the save loop is given this long to start or to get
// to a save.
constexpr int kGenerousMs = 30000;

struct Dirs {
    QString data;
    QString settings;
};

int Random(int lowest, int highest) {
    return QRandomGenerator::global()->bounded(lowest, highest + 1);
}

// Where the save loop was when it was killed.
struct KilledAt {
    // The last generation whose save had returned, when any had in this run.
    std::optional<qint64> lastSaved;
    // The generation whose save was under way, when the kill landed inside a save.
    std::optional<qint64> inFlight;
};

// The save loop on `file` from `first` on. It never stops by itself; it is killed by its id, at
// the latest when let go of.
class SaveLoop {
  public:
    SaveLoop(const QString& file, const Dirs& dirs, qint64 first) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(NORVEXA_SAVE_LOOP_BINARY),
                       {file, dirs.data, dirs.settings, QString::number(first)});
    }
    ~SaveLoop() { Kill(); }

    // Whether the save of `generation` has begun, waiting for it with a generous bound.
    bool WaitUntilSaving(qint64 generation) {
        QElapsedTimer clock;
        clock.start();
        while (!(began_ >= generation)) {
            const qint64 left = kGenerousMs - clock.elapsed();
            if (left <= 0 || !process_.waitForReadyRead(static_cast<int>(left))) {
                Read();
                return began_ >= generation;
            }
            Read();
        }
        return true;
    }

    KilledAt Kill() {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
            process_.waitForFinished(kGenerousMs);
        }
        Read();
        return at_;
    }

    // The loop never ends by itself unless a save failed.
    bool EndedByTheKill() const {
        return process_.state() == QProcess::NotRunning &&
               process_.exitStatus() == QProcess::CrashExit;
    }

    QString Diagnostics() const {
        return QStringLiteral("save loop: state %1, exit code %2, error \"%3\"")
            .arg(process_.state())
            .arg(process_.exitCode())
            .arg(process_.errorString());
    }

  private:
    void Read() {
        unread_ += process_.readAllStandardOutput();
        for (qsizetype end = unread_.indexOf('\n'); end >= 0; end = unread_.indexOf('\n')) {
            const QList<QByteArray> words = unread_.left(end).split(' ');
            unread_.remove(0, end + 1);
            const qint64 generation = words.value(1).toLongLong();
            if (words.value(0) == "begin") {
                began_ = generation;
                at_.inFlight = generation;
            } else if (words.value(0) == "end") {
                at_.lastSaved = generation;
                at_.inFlight.reset();
            }
        }
    }

    QProcess process_;
    QByteArray unread_;
    std::optional<qint64> began_;
    KilledAt at_;
};

QStringList Trimmed(const QStringList& lines) {
    QStringList trimmed;
    for (const QString& line : lines) {
        trimmed.append(line.trimmed());
    }
    return trimmed;
}

// What the dialer's line files hold after a save of the lines (never none here): each trimmed,
// in UTF-8, ended by "\n".
QByteArray LineFileBytes(const QStringList& lines) {
    return (Trimmed(lines).join(kLineEnd) + kLineEnd).toUtf8();
}

::testing::AssertionResult LoadsAs(const LineFileRead& read, const QStringList& lines) {
    if (read.state != LineFileState::Read) {
        return ::testing::AssertionFailure() << "the loader could not read it";
    }
    if (read.lines != lines) {
        return ::testing::AssertionFailure() << "it loads as " << read.lines.size()
                                             << " lines, not the " << lines.size() << " saved";
    }
    return ::testing::AssertionSuccess();
}

template <CallLog log>
QString CallLogFile(const Dirs& dirs) {
    return CallLogPath(dirs.data, log);
}

template <CallLog log>
QByteArray CallLogBytes(qint64 generation) {
    return LineFileBytes(saved_generation::CallLogEntries(log, generation));
}

template <CallLog log>
::testing::AssertionResult CallLogLoads(const Dirs& dirs, qint64 generation) {
    return LoadsAs(LoadCallLog(DataDirectory(dirs.data), log),
                   Trimmed(saved_generation::CallLogEntries(log, generation)));
}

QByteArray LongCallLogBytes(qint64 generation) {
    return LineFileBytes(saved_generation::LongCallLogEntries(generation));
}

::testing::AssertionResult LongCallLogLoads(const Dirs& dirs, qint64 generation) {
    return LoadsAs(LoadCallLog(DataDirectory(dirs.data), CallLog::Missed),
                   Trimmed(saved_generation::LongCallLogEntries(generation)));
}

QString PhoneBookFile(const Dirs& dirs) {
    return PhoneBookPath(dirs.data);
}

QByteArray PhoneBookBytes(qint64 generation) {
    return LineFileBytes(saved_generation::PhoneBookRows(generation));
}

::testing::AssertionResult PhoneBookLoads(const Dirs& dirs, qint64 generation) {
    return LoadsAs(LoadPhoneBook(DataDirectory(dirs.data)),
                   Trimmed(saved_generation::PhoneBookRows(generation)));
}

QString SettingsFile(const Dirs& dirs) {
    return dirs.settings;
}

// What the settings store writes for a generation's values: the same values stored into a file
// of their own, once.
QByteArray SettingsBytes(qint64 generation) {
    static QTemporaryDir scratch;
    static std::map<qint64, QByteArray> written;
    if (!written.contains(generation)) {
        QSettingsStore store(scratch.filePath(QStringLiteral("%1.ini").arg(generation)));
        if (!store.SetValues(saved_generation::LoginValues(generation))) {
            return "<the values could not be stored>";
        }
        written[generation] = ReadBytes(store.FilePath());
    }
    return written[generation];
}

::testing::AssertionResult SettingsLoad(const Dirs& dirs, qint64 generation) {
    struct stat status {};
    if (::stat(QFile::encodeName(dirs.settings).constData(), &status) != 0 ||
        (status.st_mode & 0777) != 0600) {
        return ::testing::AssertionFailure()
               << "the settings file is not private to its owner: mode " << std::oct
               << (status.st_mode & 0777);
    }
    const QSettingsStore store(dirs.settings);
    for (const auto& [name, value] : saved_generation::LoginValues(generation)) {
        if (store.Value(name) != value) {
            return ::testing::AssertionFailure() << name.toStdString() << " reads back as "
                                                 << store.Value(name).left(40).toStdString();
        }
    }
    const SavedLogin login = LoadSavedLogin(store);
    const QString tag = QString::number(generation);
    if (login.userName != "user" + tag || login.password != "secret" + tag ||
        login.sipDomain != QStringLiteral("sip%1.example.net").arg(tag) ||
        login.save != saved_generation::IsLarge(generation)) {
        return ::testing::AssertionFailure() << "the login dialog would restore another login";
    }
    return ::testing::AssertionSuccess();
}

// A kill comes at a random moment at most this long after a save has begun: about as long as one
// save of these files takes (2 to 3 ms on the development machine), so that kills fall all over
// the save.
constexpr int kSaveWindowUs = 3000;
// The same for a log of years of calls, whose save takes some tens of milliseconds.
constexpr int kLongSaveWindowUs = 150000;

// One of the dialer's files, as the save loop names it.
struct SavedFile {
    const char* name;
    QString (*path)(const Dirs&);
    // The file's bytes after a whole save of the generation.
    QByteArray (*bytes)(qint64 generation);
    ::testing::AssertionResult (*loads)(const Dirs&, qint64 generation);
    int saveWindowUs = kSaveWindowUs;
};

void PrintTo(const SavedFile& file, std::ostream* out) {
    *out << file.name;
}

const SavedFile kSavedFiles[] = {
    {"Dialled", CallLogFile<CallLog::Dialled>, CallLogBytes<CallLog::Dialled>,
     CallLogLoads<CallLog::Dialled>},
    {"Received", CallLogFile<CallLog::Received>, CallLogBytes<CallLog::Received>,
     CallLogLoads<CallLog::Received>},
    {"Missed", CallLogFile<CallLog::Missed>, CallLogBytes<CallLog::Missed>,
     CallLogLoads<CallLog::Missed>},
    {"LongMissed", CallLogFile<CallLog::Missed>, LongCallLogBytes, LongCallLogLoads,
     kLongSaveWindowUs},
    {"PhoneBook", PhoneBookFile, PhoneBookBytes, PhoneBookLoads},
    {"Settings", SettingsFile, SettingsBytes, SettingsLoad},
};

// The same for an append, which takes a few hundred microseconds at most.
constexpr int kAppendWindowUs = 400;

// Where two contents part, for the failure message.
std::string Mismatch(const QByteArray& found, const QByteArray& expected, qint64 generation) {
    qsizetype at = 0;
    while (at < found.size() && at < expected.size() && found[at] == expected[at]) {
        ++at;
    }
    return (testing::Message() << "generation " << generation << " (" << expected.size()
                               << " bytes, parts at byte " << at << ")")
        .GetString();
}

class KillDuringSave : public ::testing::TestWithParam<SavedFile> {
  protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }

    QTemporaryDir home_;
    const Dirs dirs_{home_.filePath(QStringLiteral("data")),
                     home_.filePath(QStringLiteral("config/Tavro/SoftPhone.ini"))};
};

constexpr int kKillsPerFile = 30;

TEST_P(KillDuringSave, LeavesTheLastOrTheInterruptedSaveWholeAndLoadable) {
    const SavedFile& file = GetParam();
    std::optional<qint64> onDisk;
    qint64 next = 0;
    int insideASave = 0;
    int interruptedSaveFound = 0;
    for (int kill = 0; kill < kKillsPerFile; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        SaveLoop loop(file.name, dirs_, next);
        // The first run lets one save finish, so that there is an old file to keep from then on.
        // Later ones are killed in their first, second or third save.
        const qint64 killedIn = next + (onDisk ? Random(0, 2) : 1);
        ASSERT_TRUE(loop.WaitUntilSaving(killedIn)) << loop.Diagnostics().toStdString();
        std::this_thread::sleep_for(microseconds(Random(0, file.saveWindowUs)));
        const KilledAt at = loop.Kill();
        ASSERT_TRUE(loop.EndedByTheKill()) << loop.Diagnostics().toStdString();
        ASSERT_TRUE(at.lastSaved || onDisk);

        const qint64 old = at.lastSaved ? *at.lastSaved : *onDisk;
        const QByteArray found = ReadBytes(file.path(dirs_));
        if (found == file.bytes(old)) {
            onDisk = old;
        } else if (at.inFlight && found == file.bytes(*at.inFlight)) {
            onDisk = at.inFlight;
            ++interruptedSaveFound;
        } else {
            FAIL() << "the file (" << found.size() << " bytes) is neither the last save's "
                   << Mismatch(found, file.bytes(old), old) << " nor the interrupted one's "
                   << (at.inFlight ? Mismatch(found, file.bytes(*at.inFlight), *at.inFlight)
                                   : "(none)");
        }
        ASSERT_TRUE(file.loads(dirs_, *onDisk)) << "generation " << *onDisk;
        insideASave += at.inFlight ? 1 : 0;
        next = at.inFlight.value_or(old) + 1;
    }
    // The loop does little but save: almost every kill lands inside a save.
    EXPECT_GE(insideASave, kKillsPerFile / 2);
    std::printf(
        "%s: %d kills, %d inside a save, %d of these found the interrupted save done; "
        "left in the folder: %s\n",
        file.name, kKillsPerFile, insideASave, interruptedSaveFound,
        qPrintable(QFileInfo(file.path(dirs_))
                       .dir()
                       .entryList(QDir::Files | QDir::Hidden)
                       .join(QLatin1Char(' '))));
}

INSTANTIATE_TEST_SUITE_P(EveryFile, KillDuringSave, ::testing::ValuesIn(kSavedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A kill inside the settings store's write leaves the lock that keeps two writers apart
// ("SoftPhone.ini.lock") behind. The next login must store its values at once, not once the lock
// has grown old enough (30 s) to be taken as stale.
TEST(KillDuringLoginSave, TheLockLeftBehindDoesNotHoldUpTheNextSave) {
    constexpr int kAttempts = 50;
    constexpr qint64 kAtOnceMs = 10000;
    QTemporaryDir home;
    const Dirs dirs{home.filePath(QStringLiteral("data")),
                    home.filePath(QStringLiteral("config/Tavro/SoftPhone.ini"))};
    const QString lock = dirs.settings + QStringLiteral(".lock");
    qint64 next = 0;
    for (int attempt = 0; attempt < kAttempts && !QFileInfo::exists(lock); ++attempt) {
        SaveLoop loop(QStringLiteral("Settings"), dirs, next);
        ASSERT_TRUE(loop.WaitUntilSaving(next + 1)) << loop.Diagnostics().toStdString();
        std::this_thread::sleep_for(microseconds(Random(0, kSaveWindowUs)));
        const KilledAt at = loop.Kill();
        ASSERT_TRUE(loop.EndedByTheKill()) << loop.Diagnostics().toStdString();
        next = at.inFlight.value_or(at.lastSaved.value_or(next)) + 1;
    }
    ASSERT_TRUE(QFileInfo::exists(lock)) << "no kill came while the lock was held";

    QElapsedTimer clock;
    clock.start();
    SaveLoop after(QStringLiteral("Settings"), dirs, next);
    ASSERT_TRUE(after.WaitUntilSaving(next + 1)) << after.Diagnostics().toStdString();
    EXPECT_LT(clock.elapsed(), kAtOnceMs);
    after.Kill();
}

// A writer killed after making the lock and before writing itself into it leaves it empty; one
// killed while it removed a dead writer's lock leaves the lock and an empty second one beside it
// (".lock.rmlock"), which Qt takes under before it removes a stale lock.
TEST(KillDuringLoginSave, LocksLeftEmptyDoNotHoldUpTheNextSave) {
    constexpr qint64 kAtOnceMs = 10000;
    // A process id no process has, on this machine.
    const QByteArray deadWriter =
        "4194303\nsave_loop\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    const struct {
        const char* name;
        QByteArray lock;
        std::optional<QByteArray> removalLock;
    } cases[] = {
        {"an empty lock", {}, std::nullopt},
        {"a dead writer's lock being removed", deadWriter, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        QSettingsStore store(home.filePath(QStringLiteral("config/Tavro/SoftPhone.ini")));
        const QString lock = store.FilePath() + QStringLiteral(".lock");
        WriteBytes(lock, c.lock);
        if (c.removalLock) {
            WriteBytes(lock + QStringLiteral(".rmlock"), *c.removalLock);
        }

        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(store.SetValues(saved_generation::LoginValues(1)));
        EXPECT_LT(clock.elapsed(), kAtOnceMs);
        EXPECT_TRUE(SettingsLoad({{}, store.FilePath()}, 1));
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
}

// The record of a call as the log loads it: without its line end.
QString AppendedRecord(qint64 serial) {
    return FormatCallRecord(saved_generation::AppendedNumber(serial),
                            saved_generation::AppendedCallTime())
        .chopped(1);
}

// Whether the loaded log holds the records of calls 1 to `lastAppended` in order, allowing for
// each interrupted append nothing, a cut line or the whole record. Counts the cut lines.
::testing::AssertionResult HoldsEveryAppendedRecord(const LineFileRead& read, qint64 lastAppended,
                                                    const std::set<qint64>& interrupted,
                                                    int* cutLines) {
    // Missing while the first record is still being appended.
    if (read.state == LineFileState::Unreadable) {
        return ::testing::AssertionFailure() << "the loader could not read the log";
    }
    *cutLines = 0;
    qint64 serial = 1;
    for (qsizetype line = 0; line < read.lines.size();) {
        const QString record = AppendedRecord(serial);
        if (read.lines[line] == record) {
            ++line;
        } else if (!interrupted.contains(serial)) {
            return ::testing::AssertionFailure()
                   << "line " << line << " (" << read.lines[line].left(40).toStdString()
                   << "...) is not the record of call " << serial;
        } else if (record.startsWith(read.lines[line])) {
            ++line;
            ++*cutLines;
        }
        ++serial;
    }
    if (serial <= lastAppended) {
        return ::testing::AssertionFailure()
               << "the records from call " << serial << " to " << lastAppended << " are missing";
    }
    return ::testing::AssertionSuccess();
}

constexpr int kAppendKills = 60;

// Kills the append loop `kills` times. After each kill the log must still begin with the
// `earlier` lines it held, whole, and hold after them every record appended since.
void KillAppends(const Dirs& dirs, const QStringList& earlier, int kills) {
    std::set<qint64> interrupted;
    qint64 lastAppended = 0;
    int cutLines = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        const qint64 next = interrupted.empty() ? lastAppended + 1
                                                : std::max(lastAppended, *interrupted.rbegin()) + 1;
        SaveLoop loop(QStringLiteral("Append"), dirs, next);
        ASSERT_TRUE(loop.WaitUntilSaving(next + Random(0, 3))) << loop.Diagnostics().toStdString();
        std::this_thread::sleep_for(microseconds(Random(0, kAppendWindowUs)));
        const KilledAt at = loop.Kill();
        ASSERT_TRUE(loop.EndedByTheKill()) << loop.Diagnostics().toStdString();
        if (at.inFlight) {
            interrupted.insert(*at.inFlight);
        }
        lastAppended = at.lastSaved.value_or(lastAppended);
        LineFileRead read = LoadCallLog(DataDirectory(dirs.data), CallLog::Missed);
        ASSERT_TRUE(read.lines.first(std::min(read.lines.size(), earlier.size())) == earlier)
            << "the records the log held before are not all there as they were";
        read.lines.remove(0, earlier.size());
        ASSERT_TRUE(HoldsEveryAppendedRecord(read, lastAppended, interrupted, &cutLines));
    }
    EXPECT_GE(static_cast<int>(interrupted.size()), kills / 2);
    std::printf("Append after %lld records: %d kills, %zu inside an append, %d cut lines\n",
                static_cast<long long>(earlier.size()), kills, interrupted.size(), cutLines);
}

// A record is appended in one write; a kill inside a long write can cut it. The cut line stays
// in the log as an entry of its own (the loader keeps a last line without its line end, as it
// does in files edited by hand), and the next record starts on a line of its own.
TEST(KillDuringAppend, KeepsEveryEarlierRecordAndAtMostCutsTheInterruptedOne) {
    QTemporaryDir home;
    const Dirs dirs{home.filePath(QStringLiteral("data")),
                    home.filePath(QStringLiteral("config/Tavro/SoftPhone.ini"))};
    KillAppends(dirs, {}, kAppendKills);
}

// The same on a log of years of calls, which the append must neither read nor rewrite.
TEST(KillDuringAppend, LeavesYearsOfEarlierRecordsWhole) {
    constexpr int kYearsOfRecords = 100000;
    QTemporaryDir home;
    const Dirs dirs{home.filePath(QStringLiteral("data")),
                    home.filePath(QStringLiteral("config/Tavro/SoftPhone.ini"))};
    QByteArray years;
    for (int i = 0; i < kYearsOfRecords; ++i) {
        years +=
            FormatCallRecord(QStringLiteral("0301%1").arg(i), saved_generation::AppendedCallTime())
                .toUtf8();
    }
    ASSERT_TRUE(QDir().mkpath(dirs.data));
    WriteBytes(CallLogPath(dirs.data, CallLog::Missed), years);
    KillAppends(dirs, SplitTextLines(years), kAppendKills / 3);
}

// Every length a record can be cut to, from nothing to whole: the records before it load as
// they were and the next record loads whole, on a line of its own.
TEST(KillDuringAppend, ACutLastRecordCostsNoOtherRecord) {
    QTemporaryDir home;
    const QString dataDir = home.filePath(QStringLiteral("data"));
    const DataDirectory directory(dataDir);
    const QDateTime when = saved_generation::AppendedCallTime();
    const QString earlier = FormatCallRecord(QStringLiteral("5551"), when) +
                            FormatCallRecord(QStringLiteral("5552"), when);
    const QByteArray interrupted = FormatCallRecord(QStringLiteral("5553"), when).toUtf8();
    for (qsizetype length = 0; length <= interrupted.size(); ++length) {
        SCOPED_TRACE(testing::Message() << "cut to " << length << " bytes");
        WriteBytes(CallLogPath(dataDir, CallLog::Missed),
                   earlier.toUtf8() + interrupted.left(length));
        ASSERT_TRUE(AppendCallRecord(directory, CallLog::Missed, QStringLiteral("5554"), when));

        const LineFileRead read = LoadCallLog(directory, CallLog::Missed);
        QStringList expected = earlier.split(kLineEnd, Qt::SkipEmptyParts);
        if (length > 0) {
            expected.append(QString::fromUtf8(interrupted.left(length)).remove(kLineEnd));
        }
        expected.append(FormatCallRecord(QStringLiteral("5554"), when).chopped(1));
        EXPECT_EQ(read.lines, expected);
        EXPECT_EQ(CallRecordNumber(read.lines.last()), "5554");
    }
}

}  // namespace
