/*
 * Feeds the dialer's call log and phone book files, written as someone else might, through the
 * real dialogs. The cases are NUL bytes, bytes that are not UTF-8, a megabyte line, bare carriage
 * returns and no final line end. Each test checks that every line is listed, saved back and
 * reloaded. HostileFile pairs the raw bytes with the rows they must load as, and each fixture
 * writes those bytes into the fake platform's data directory before opening a dialog.
 * ReadOnlyFiles runs as an unprivileged user on files stripped of write permission. Each failed
 * write must appear as a journal warning while the file's bytes stay as they were.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "data/phone_book.h"
#include "hostile/unprivileged_scope.h"
#include "support/clicks.h"
#include "support/data_files.h"
#include "support/dialer_window_fixture.h"
#include "ui/call_history_dialog.h"
#include "ui/dialog_ids.h"
#include "ui/phone_book_dialog.h"
#include "ui/skin/skin_label.h"

namespace {

// A single number of 1 048 576 sevens, far longer than any real record. It shows that nothing is
// cut, and the call log test also bounds the time it costs.
const QString kMegabyteNumber(1024 * 1024, QLatin1Char('7'));

// The bytes of a literal that holds zero bytes, without its terminating one.
template <std::size_t N>
QByteArray Bytes(const char (&literal)[N]) {
    // N counts the terminating NUL the literal adds, so N - 1 keeps embedded NULs that a plain
    // const char* conversion would stop at. For "a\000b", N is 4 and the array holds 3 bytes.
    return QByteArray(literal, N - 1);
}

// A file of the dialer's that someone else wrote, and the lines it must load as.
struct HostileFile {
    const char* name;
    QByteArray contents;
    // The rows the dialog must list straight after loading, untrimmed.
    QStringList lines;
};

void PrintTo(const HostileFile& file, std::ostream* out) {
    *out << file.name;
}

// What the dialer writes back for the lines: each trimmed, in UTF-8, ended by a line feed.
QByteArray SavedForm(const QStringList& lines) {
    QByteArray saved;
    for (const QString& line : lines) {
        // Every line is followed by a line feed, the last one included. A file that had bare
        // carriage returns or no final line end therefore comes back ending in line feeds.
        saved += line.trimmed().toUtf8() + '\n';
    }
    return saved;
}

QStringList Rows(const QAbstractItemView& list) {
    QStringList rows;
    // Reads column 0 of every row the view's model holds, so any placeholder row the dialog adds
    // is included.
    const QAbstractItemModel& shown = *list.model();
    for (int row = 0; row < shown.rowCount(); ++row) {
        rows.append(shown.index(row, 0).data().toString());
    }
    return rows;
}

// Listed rows keep their leading and trailing spaces; only saving trims them, which the second
// half of the test checks by reloading.
const HostileFile kHostileCallLogs[] = {
    {"NulBytes",
     Bytes(" 555  09:05:07  3/4/2009 \n 5\00056  10:00:00  3/4/2009 \n"),
     {" 555  09:05:07  3/4/2009 ", QString(" 5") + QChar(0) + "56  10:00:00  3/4/2009 "}},
    // A line that is not UTF-8 is taken byte for byte, so no character of it is lost.
    {"InvalidUtf8",
     " 55\xff"
     "5  09:05:07  3/4/2009 \n \xc3\xa9t\xe9  10:00:00  3/4/2009 \n",
     {QString::fromLatin1(" 55\xff"
                          "5  09:05:07  3/4/2009 "),
      QString::fromLatin1(" \xc3\xa9t\xe9  10:00:00  3/4/2009 ")}},
    {"MegabyteLine",
     " " + kMegabyteNumber.toLatin1() + "  09:05:07  3/4/2009 \n 555  10:00:00  3/4/2009 \n",
     {" " + kMegabyteNumber + "  09:05:07  3/4/2009 ", " 555  10:00:00  3/4/2009 "}},
    {"CarriageReturnsOnly",
     " 555  09:05:07  3/4/2009 \r 777  10:00:00  3/4/2009 \r",
     {" 555  09:05:07  3/4/2009 ", " 777  10:00:00  3/4/2009 "}},
    {"NoFinalLineEnd",
     " 555  09:05:07  3/4/2009 \n 777  10:00:00  3/4/2009 ",
     {" 555  09:05:07  3/4/2009 ", " 777  10:00:00  3/4/2009 "}},
};

// The call history on real files in a temporary data directory.
class HostileCallLog : public DialerWindowFixture,
                       public ::testing::WithParamInterface<HostileFile> {
  protected:
    // The fixture's platform services supply the data directory DialledPath points into, so the
    // bytes written there are exactly what the dialog reads.
    void SetUp() override { services = platform.Services(); }
    QString DialledPath() const {
        return CallLogPath(services.dataDirectory.Folder(), CallLog::Dialled);
    }
    static QAbstractItemView& DialledList(const CallHistoryDialog& dialog) {
        return *ControlOf<QAbstractItemView>(dialog, history_ctl::kDialledList);
    }

    PlatformServices services;
};

TEST_P(HostileCallLog, LoadsEveryLineAndSavesThemAllBack) {
    WriteBytes(DialledPath(), GetParam().contents);
    QElapsedTimer clock;
    clock.start();
    {
        CallHistoryDialog dialog(services, CallLog::Dialled);
        dialog.show();
        EXPECT_EQ(Rows(DialledList(dialog)), GetParam().lines);
        ClickControl(dialog, history_ctl::kCloseButton);
    }
    // The 10 s bound covers loading and saving together, so the megabyte line must not cost time
    // that grows badly with its length.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(ReadBytes(DialledPath()), SavedForm(GetParam().lines));
    // No hostile content may produce any journal entry, warning or message box.
    EXPECT_TRUE(platform.journal.Entries().isEmpty())
        << platform.journal.Entries().join('\n').toStdString();

    // The saved form loads as the same entries, trimmed.
    CallHistoryDialog again(services, CallLog::Dialled);
    // The reload is compared with trimmed rows, because the save trimmed each line.
    QStringList trimmed;
    for (const QString& line : GetParam().lines) {
        trimmed.append(line.trimmed());
    }
    EXPECT_EQ(Rows(DialledList(again)), trimmed);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileCallLog, ::testing::ValuesIn(kHostileCallLogs),
                         [](const auto& info) { return std::string(info.param.name); });

// Entries take the form name--number, with the same hostile shapes as the call logs but without
// leading spaces.
const HostileFile kHostilePhoneBooks[] = {
    {"NulBytes", Bytes("Ann--1\nB\000b--2\n"), {"Ann--1", QString("B") + QChar(0) + "b--2"}},
    {"InvalidUtf8", "Ann--1\nJos\xe9--2\n", {"Ann--1", QString::fromLatin1("Jos\xe9--2")}},
    {"MegabyteLine",
     "Ann--1\nBig--" + kMegabyteNumber.toLatin1() + "\n",
     {"Ann--1", "Big--" + kMegabyteNumber}},
    {"CarriageReturnsOnly", "Ann--1\rBob--2\r", {"Ann--1", "Bob--2"}},
    {"NoFinalLineEnd", "Ann--1\nBob--2", {"Ann--1", "Bob--2"}},
};

// The phone book dialog on a real file in a temporary data directory.
class HostilePhoneBook : public ::testing::TestWithParam<HostileFile> {
  protected:
    // This fixture opens no window, so it owns the FakePlatform whose services point the dialog at
    // its data directory.
    void SetUp() override { services = platform.Services(); }
    QString Path() const { return PhoneBookPath(services.dataDirectory.Folder()); }

    // Clicking Add stores the entry straight away, which lets the test read the file while the
    // dialog is still open.
    static void Add(PhoneBookDialog& dialog, const QString& name, const QString& number) {
        ControlOf<QLineEdit>(dialog, phonebook_ctl::kNameBox)->setText(name);
        ControlOf<QLineEdit>(dialog, phonebook_ctl::kNumberBox)->setText(number);
        ClickControl(dialog, phonebook_ctl::kAddButton);
    }

    FakePlatform platform;
    PlatformServices services;
};

TEST_P(HostilePhoneBook, LoadsEveryEntryAndKeepsThemAllWhenAnEntryIsAdded) {
    WriteBytes(Path(), GetParam().contents);
    PhoneBookDialog dialog(services);
    dialog.show();
    QStringList listed = Rows(*ControlOf<QListWidget>(dialog, phonebook_ctl::kList));
    // The placeholder row is dropped and both sides are sorted, because the dialog lists entries
    // in its own order.
    listed.removeAll(kNewItemRow);
    listed.sort();
    QStringList expected = GetParam().lines;
    expected.sort();
    EXPECT_EQ(listed, expected);

    Add(dialog, "Zed", "999");

    // Reading back through LoadPhoneBook shows that the add rewrote the file with every hostile
    // entry kept, plus Zed--999.
    QStringList stored = LoadPhoneBook(services.dataDirectory).lines;
    stored.sort();
    expected.append("Zed--999");
    EXPECT_EQ(stored, expected);
    EXPECT_TRUE(platform.journal.Entries().isEmpty())
        << platform.journal.Entries().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePhoneBook, ::testing::ValuesIn(kHostilePhoneBooks),
                         [](const auto& info) { return std::string(info.param.name); });

// Files the user made read-only are loaded, never changed, and every write that fails is shown.
class ReadOnlyFiles : public DialerWindowFixture {
  protected:
    void SetUp() override {
        // Permission bits do not stop a privileged process, so the read-only checks mean something
        // only once the unprivileged user is bound.
        ASSERT_TRUE(user.Bound()) << "could not become an unprivileged user";
        ASSERT_TRUE(dataDirectory.isValid());
        services = platform.Services();
        // Replaces the platform's data directory with the temporary one that user made.
        services.dataDirectory = DataDirectory(dataDirectory.path());
    }

    void WriteReadOnly(const QString& path, const QByteArray& contents) {
        WriteBytes(path, contents);
        // Read bits only, for owner, group and others, so every write the dialer attempts fails.
        ASSERT_TRUE(QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }

    QStringList Warnings() { return platform.journal.Matching("warning:"); }

    // Dials `number` from a registered window on these services: the dialled record is written
    // as the call is placed.
    void DialFromTheWindow(const QString& number) {
        // Builds a fresh window on these services and logs in with fixed credentials. The fake
        // event reports Registered with 200, so dialling proceeds without a network.
        window = std::make_unique<DialerWindow>(services);
        window->show();
        window->initialise();
        TheDialer().credentials() = {
            .userName = "alice", .password = "secret", .sipDomain = "sip.example.net"};
        Click(ctl::kRegisterButton);
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(rtc::RegistrationState::Registered, 200));
        Dial(number);
    }

    UnprivilegedScope user;
    QTemporaryDir dataDirectory;  // made by the unprivileged user, so it may write there
    PlatformServices services;
};

TEST_F(ReadOnlyFiles, ACallLogIsListedAndEveryFailedWriteIsShown) {
    const QString path = CallLogPath(services.dataDirectory.Folder(), CallLog::Dialled);
    const QByteArray contents = " 555  09:05:07  3/4/2009 \n 777  10:00:00  3/4/2009 \n";
    WriteReadOnly(path, contents);

    DialFromTheWindow("888");
    // Placing the call appends the dialled record; the failed append is the first warning and
    // names the log file.
    EXPECT_EQ(Warnings(),
              QStringList{"warning:The call could not be written to the call log Dialled.bin."});
    {
        CallHistoryDialog dialog(services, CallLog::Dialled);
        dialog.show();
        EXPECT_EQ(Rows(*ControlOf<QAbstractItemView>(dialog, history_ctl::kDialledList)),
                  (QStringList{" 555  09:05:07  3/4/2009 ", " 777  10:00:00  3/4/2009 "}));
        // Saving the listed entries fails a second time, adding the second warning, while the file
        // keeps its original bytes.
        dialog.saveAndClose();
    }
    EXPECT_EQ(Warnings().last(), "warning:The call log Dialled.bin could not be saved.");
    EXPECT_EQ(Warnings().size(), 2);
    EXPECT_EQ(ReadBytes(path), contents);
}

TEST_F(ReadOnlyFiles, APhoneBookIsListedAndAnEntryThatCannotBeStoredIsShown) {
    const QString path = PhoneBookPath(services.dataDirectory.Folder());
    WriteReadOnly(path, "Ann--1\n");
    PhoneBookDialog dialog(services);
    dialog.show();
    // The placeholder row comes first, before the one loaded entry.
    EXPECT_EQ(Rows(*ControlOf<QListWidget>(dialog, phonebook_ctl::kList)),
              (QStringList{kNewItemRow, "Ann--1"}));

    ControlOf<QLineEdit>(dialog, phonebook_ctl::kNameBox)->setText("Bob");
    ControlOf<QLineEdit>(dialog, phonebook_ctl::kNumberBox)->setText("2");
    ClickControl(dialog, phonebook_ctl::kAddButton);

    // Exactly one warning, from the failed save of Bob's entry; the file still holds only Ann.
    EXPECT_EQ(Warnings(), QStringList{"warning:The phone book could not be saved."});
    EXPECT_EQ(ReadBytes(path), "Ann--1\n");
}

}  // namespace
