/*
 * Tests the call history: the record line format, reading a number back from a record, splitting
 * text with any line end and encoding, and loading, appending and saving each log. A log lives
 * either in a data directory or, without one, in session memory. The file tests also cover
 * failures: a directory where the file belongs, a data path that is a file, a read-only directory,
 * and a size limit that stops a write part way. In each of these the earlier contents must stay
 * untouched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/call_log.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>

#include <csignal>
#endif

namespace {

// The time carries no zone, so the fields are formatted exactly as given.
QDateTime LocalTime(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

struct RecordCase {
    QString number;
    QDateTime when;
    QString record;
};

// A record is a space, the untrimmed number, two spaces, hh:mm:ss, two spaces, then day/month/year
// without leading zeros, a space and a newline. So 3/4/2009 is the 3rd of April, and " 12 " gives
// three blanks before 12.
TEST(CallRecordFormat, BuildsTheRecordLine) {
    const RecordCase cases[] = {
        {"5551234", LocalTime(2009, 4, 3, 9, 5, 7), " 5551234  09:05:07  3/4/2009 \n"},
        {"", LocalTime(2010, 1, 1, 0, 0, 0), "   00:00:00  1/1/2010 \n"},
        {" 12 ", LocalTime(2009, 12, 31, 23, 59, 59), "  12   23:59:59  31/12/2009 \n"},
        {"*#+00", LocalTime(2024, 10, 9, 10, 10, 10), " *#+00  10:10:10  9/10/2024 \n"},
    };
    for (const RecordCase& c : cases) {
        EXPECT_EQ(FormatCallRecord(c.number, c.when), c.record) << c.number.toStdString();
    }
}

// The cases require the hour to be the two characters before the first colon, with the text before
// them trimmed. In " 5551234  09:05:07" the colon is at 12, so the text before position 10 gives
// 5551234. A colon at 0, 1 or 2 leaves no number, and so does no colon at all.
TEST(CallRecordNumber, TakesTheTextBeforeTheHour) {
    const std::pair<QString, QString> cases[] = {
        {" 5551234  09:05:07  3/4/2009 ", "5551234"},            // appended form
        {"5551234  09:05:07  3/4/2009", "5551234"},              // saved form
        {"   00:00:00  1/1/2010 ", ""},                          // empty number, appended
        {"00:00:00  1/1/2010", ""},                              // empty number, saved
        {" +44 20 7946  23:59:59  31/12/2009 ", "+44 20 7946"},  // inner blanks kept
        {"no time here", ""},
        {"", ""},
        {"1:23", ""},  // colon at position 1
        {":23", ""},   // colon at position 0
        {"12:34", ""},
    };
    for (const auto& [entry, number] : cases) {
        EXPECT_EQ(CallRecordNumber(entry), number) << '"' << entry.toStdString() << '"';
    }
}

// LF, CRLF and lone CR each end a line, while LF followed by CR counts as two ends. A last line
// without an end is kept, and a final end adds no empty line, yet "\n" alone still gives one empty
// line. A leading byte order mark is dropped. Bytes that are not valid UTF-8 are read as
// single-byte text.
TEST(SplitTextLines, AcceptsEveryLineEndAndKeepsEveryLine) {
    const std::pair<QByteArray, QStringList> cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR is two line ends, not one
        {"a\nunterminated", {"a", "unterminated"}},
        {"a\r", {"a"}},
        {"\xEF\xBB\xBF"
         "a\n",
         {"a"}},                                         // an editor's byte order mark
        {"Zo\xC3\xAB\n", {QStringLiteral("Zo\u00EB")}},  // UTF-8
        {"Zo\xEB\n5551234\n", {QStringLiteral("Zo\u00EB"), "5551234"}},  // single-byte text
    };
    for (const auto& [contents, lines] : cases) {
        EXPECT_EQ(SplitTextLines(contents), lines) << contents.toPercentEncoding().toStdString();
    }
}

// Each test gets its own temporary directory, removed when the fixture is destroyed.
class CallLogFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

    // Not created: the first write must make it.
    QString DataDir() const { return temp_.filePath("data"); }
    DataDirectory Directory() const { return DataDirectory(DataDir()); }
    QString PathOf(CallLog log) const { return CallLogPath(DataDir(), log); }

    void WriteFile(CallLog log, const QByteArray& contents) const {
        ASSERT_TRUE(QDir().mkpath(DataDir()));
        QFile file(PathOf(log));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents), contents.size());
    }

    QByteArray ReadFile(CallLog log) const {
        QFile file(PathOf(log));
        // The "<missing>" marker keeps a missing file from comparing equal to an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir temp_;
};

// Each log has a separate file with the name shown. Before the first append it loads as Missing.
// After it, the file holds exactly one record, and the loaded line has lost its newline but keeps
// its outer blanks.
TEST_F(CallLogFiles, FirstAppendCreatesTheDirectoryAndOneLineInTheLogsOwnFile) {
    const std::pair<CallLog, QString> logs[] = {
        {CallLog::Dialled, "Dialled.bin"},
        {CallLog::Received, "Recieved.bin"},
        {CallLog::Missed, "missed.bin"},
    };
    const QDateTime when = LocalTime(2009, 4, 3, 9, 5, 7);
    for (const auto& [log, fileName] : logs) {
        EXPECT_EQ(LoadCallLog(Directory(), log).state, LineFileState::Missing);
        ASSERT_TRUE(AppendCallRecord(Directory(), log, "5551234", when));
        EXPECT_EQ(ReadFile(log), " 5551234  09:05:07  3/4/2009 \n");
        EXPECT_TRUE(QFileInfo::exists(QDir(DataDir()).filePath(fileName)))
            << fileName.toStdString();
        const LineFileRead read = LoadCallLog(Directory(), log);
        EXPECT_EQ(read.state, LineFileState::Read);
        EXPECT_EQ(read.lines, QStringList{" 5551234  09:05:07  3/4/2009 "});
    }
}

// The earlier file ends without a newline, so the append must add one first, or the two records
// would merge into one line.
TEST_F(CallLogFiles, AppendAfterAnUnterminatedLineStartsANewLine) {
    WriteFile(CallLog::Missed, "555  10:00:00  1/1/2010");
    ASSERT_TRUE(AppendCallRecord(Directory(), CallLog::Missed, "", LocalTime(2010, 1, 2, 8, 0, 0)));
    const LineFileRead read = LoadCallLog(Directory(), CallLog::Missed);
    EXPECT_EQ(read.lines, (QStringList{"555  10:00:00  1/1/2010", "   08:00:00  2/1/2010 "}));
}

// Loading returns the lines untouched, including the blank one. Saving trims each line, drops the
// blank ones, among them the "   " added below, and ends every line with a single LF.
TEST_F(CallLogFiles, LoadKeepsEveryLineAndSaveTrimsAndDropsBlanks) {
    // A history saved once, a record appended after it, a blank line, a hand-edited CR line
    // end and a last line without any line end.
    WriteFile(CallLog::Dialled,
              "111  09:00:00  1/1/2010\r\n"
              " 222  09:05:07  3/4/2009 \n"
              "\n"
              "333  10:00:00  2/2/2010\r"
              " 444  11:00:00  3/3/2010 ");
    const LineFileRead read = LoadCallLog(Directory(), CallLog::Dialled);
    ASSERT_EQ(read.state, LineFileState::Read);
    EXPECT_EQ(read.lines, (QStringList{"111  09:00:00  1/1/2010", " 222  09:05:07  3/4/2009 ", "",
                                       "333  10:00:00  2/2/2010", " 444  11:00:00  3/3/2010 "}));

    QStringList numbers;
    for (const QString& entry : read.lines) {
        numbers.append(CallRecordNumber(entry));
    }
    EXPECT_EQ(numbers, (QStringList{"111", "222", "", "333", "444"}));

    ASSERT_TRUE(SaveCallLog(Directory(), CallLog::Dialled, read.lines + QStringList{"   "}));
    EXPECT_EQ(ReadFile(CallLog::Dialled),
              "111  09:00:00  1/1/2010\n"
              "222  09:05:07  3/4/2009\n"
              "333  10:00:00  2/2/2010\n"
              "444  11:00:00  3/3/2010\n");
}

// An empty list truncates the file rather than removing it, and an empty file loads as Read, not
// Missing.
TEST_F(CallLogFiles, SavingAnEmptyListLeavesAnEmptyFile) {
    WriteFile(CallLog::Received, "555  10:00:00  1/1/2010\n");
    ASSERT_TRUE(SaveCallLog(Directory(), CallLog::Received, {}));
    EXPECT_EQ(ReadFile(CallLog::Received), "");
    EXPECT_EQ(LoadCallLog(Directory(), CallLog::Received).state, LineFileState::Read);
}

// A number of 102400 characters must load in under 5 s and come back whole, next to a normal
// record.
TEST_F(CallLogFiles, AVeryLongLineLoadsWholeAndQuickly) {
    const QString number(100 * 1024, QLatin1Char('7'));
    const QDateTime when = LocalTime(2010, 1, 1, 0, 0, 0);
    ASSERT_TRUE(AppendCallRecord(Directory(), CallLog::Dialled, number, when));
    ASSERT_TRUE(AppendCallRecord(Directory(), CallLog::Dialled, "5551234", when));

    QElapsedTimer timer;
    timer.start();
    const LineFileRead read = LoadCallLog(Directory(), CallLog::Dialled);
    EXPECT_LT(timer.elapsed(), 5000);
    ASSERT_EQ(read.lines.size(), 2);
    EXPECT_EQ(CallRecordNumber(read.lines[0]), number);
    EXPECT_EQ(CallRecordNumber(read.lines[1]), "5551234");
}

// A directory at the log's path must load as Unreadable, which SafeToReplace rejects. Save and
// append must also fail, without touching that directory or leaving any other entry in the data
// directory.
TEST_F(CallLogFiles, ADirectoryInPlaceOfTheFileFailsEveryOperationAndStaysIntact) {
    const QString blocker = PathOf(CallLog::Missed);
    ASSERT_TRUE(QDir().mkpath(blocker));
    QFile inside(blocker + "/keep");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();

    EXPECT_EQ(LoadCallLog(Directory(), CallLog::Missed).state, LineFileState::Unreadable);
    EXPECT_FALSE(LoadCallLog(Directory(), CallLog::Missed).SafeToReplace());
    EXPECT_FALSE(SaveCallLog(Directory(), CallLog::Missed, {"555  10:00:00  1/1/2010"}));
    EXPECT_FALSE(
        AppendCallRecord(Directory(), CallLog::Missed, "555", QDateTime::currentDateTime()));

    EXPECT_TRUE(QFileInfo(blocker).isDir());
    EXPECT_EQ(QDir(blocker).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"keep"});
    EXPECT_EQ(QDir(DataDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"missed.bin"});
}

// With a plain file where the data directory belongs, the directory cannot be created, so both
// writes fail and the file stays a file.
TEST_F(CallLogFiles, ADataDirectoryThatIsAFileFailsAppendAndSave) {
    QFile notADirectory(DataDir());
    ASSERT_TRUE(notADirectory.open(QIODevice::WriteOnly));
    notADirectory.close();

    EXPECT_FALSE(
        AppendCallRecord(Directory(), CallLog::Dialled, "555", QDateTime::currentDateTime()));
    EXPECT_FALSE(SaveCallLog(Directory(), CallLog::Dialled, {"555  10:00:00  1/1/2010"}));
    EXPECT_TRUE(QFileInfo(DataDir()).isFile());
}

TEST_F(CallLogFiles, AFailedSaveInAReadOnlyDirectoryKeepsTheOldLog) {
    const QByteArray old = "555  10:00:00  1/1/2010\n";
    WriteFile(CallLog::Dialled, old);
    // Write permission is removed from the data directory, so no file can be created or replaced
    // in it.
    ASSERT_TRUE(QFile::setPermissions(DataDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QFile probe(QDir(DataDir()).filePath("probe"));
    // A successful write proves the permission check is bypassed. The test then restores write
    // permission and skips, since the failure it checks cannot happen.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        QFile::setPermissions(
            DataDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user may write into a read-only directory (root), so the save "
                        "cannot fail here";
    }

    EXPECT_FALSE(SaveCallLog(Directory(), CallLog::Dialled, {"666  11:00:00  2/2/2010"}));
    // Write permission is restored before the check so the temporary directory can still be
    // removed at the end.
    QFile::setPermissions(DataDir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadFile(CallLog::Dialled), old);
}

#ifdef Q_OS_UNIX
// Makes writes beyond a size fail as on a full disk, which no permission check can skip (the
// tests may run as root). Writing past the limit then fails with EFBIG instead of a signal.
class FileSizeLimit {
  public:
    // The old limit is saved for the destructor. SIGXFSZ is ignored, because its default action
    // ends the process. Only the soft limit is lowered, and Active reports whether the kernel
    // accepted it.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Restores the saved limit and the previous SIGXFSZ handler, so later tests write without a
    // cap.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool Active() const { return active_; }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool active_ = false;
};

// The 24-byte old log fits under the 4096-byte cap. The 1000 saved lines, each over 20 bytes, and
// the 16384-character number do not. Both writes must fail with the old contents intact. Listing
// hidden entries at the end shows no temporary file was left behind.
TEST_F(CallLogFiles, AWriteThatFailsHalfWayKeepsTheOldLogWhole) {
    const QByteArray old = "555  10:00:00  1/1/2010\n";
    WriteFile(CallLog::Dialled, old);
    QStringList longHistory;
    for (int i = 0; i < 1000; ++i) {
        longHistory.append(QStringLiteral("%1  10:00:00  1/1/2010").arg(i));
    }
    const QString longNumber(16 * 1024, QLatin1Char('7'));
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(SaveCallLog(Directory(), CallLog::Dialled, longHistory));
        EXPECT_EQ(ReadFile(CallLog::Dialled), old) << "after the failed save";
        EXPECT_FALSE(AppendCallRecord(Directory(), CallLog::Dialled, longNumber,
                                      QDateTime::currentDateTime()));
        EXPECT_EQ(ReadFile(CallLog::Dialled), old) << "after the failed append";
    }
    EXPECT_EQ(QDir(DataDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"Dialled.bin"});
}
#endif

// Without a data folder the logs are kept in memory: read back as their files would be, shared
// by every copy of the session's directory, and no one else's.
TEST(CallLogKeptInMemory, ReadsBackWhatTheSessionAppendedAndSaved) {
    // Copies of one session share its logs, a fresh SessionOnly directory starts empty, and a save
    // trims lines and drops blank ones just as a file does.
    const DataDirectory session = DataDirectory::SessionOnly();
    const DataDirectory sameSession = session;
    const QDateTime when = LocalTime(2009, 4, 3, 9, 5, 7);
    EXPECT_EQ(LoadCallLog(session, CallLog::Dialled).state, LineFileState::Missing);

    ASSERT_TRUE(AppendCallRecord(session, CallLog::Dialled, "555", when));
    ASSERT_TRUE(AppendCallRecord(sameSession, CallLog::Dialled, "666", when));
    EXPECT_EQ(LoadCallLog(session, CallLog::Dialled).lines,
              (QStringList{" 555  09:05:07  3/4/2009 ", " 666  09:05:07  3/4/2009 "}));
    EXPECT_EQ(LoadCallLog(session, CallLog::Missed).state, LineFileState::Missing);

    ASSERT_TRUE(SaveCallLog(session, CallLog::Dialled, {" 666  09:05:07  3/4/2009 ", " "}));
    const LineFileRead saved = LoadCallLog(sameSession, CallLog::Dialled);
    EXPECT_EQ(saved.state, LineFileState::Read);
    EXPECT_EQ(saved.lines, QStringList{"666  09:05:07  3/4/2009"});
    EXPECT_EQ(LoadCallLog(DataDirectory::SessionOnly(), CallLog::Dialled).state,
              LineFileState::Missing);
}

}  // namespace
