/*
 * Tests the dialer when its data files are kept in memory for the session only. The fixture moves
 * into a temporary working directory and gives the platform session-only storage. The test takes
 * one answered and one missed call and adds a contact. It then checks that the call history and
 * phone book show them while neither the working directory nor the data directory gains a file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "data/phone_book.h"
#include "support/clicks.h"
#include "support/data_files.h"
#include "support/dialer_window_fixture.h"
#include "ui/call_history_dialog.h"
#include "ui/dialog_ids.h"
#include "ui/phone_book_dialog.h"

namespace {

// Reads the first column of the named list control, or returns nothing when the dialog has no such
// control.
QStringList Rows(const QWidget& dialog, const char* list) {
    QStringList rows;
    const auto* shown = ControlOf<QAbstractItemView>(dialog, list);
    for (int row = 0; shown != nullptr && row < shown->model()->rowCount(); ++row) {
        rows.append(shown->model()->index(row, 0).data().toString());
    }
    return rows;
}

// Reduces call history rows to their numbers, so the checks rest only on the number part of each
// row.
QStringList Numbers(const QStringList& entries) {
    QStringList numbers;
    for (const QString& entry : entries) {
        numbers.append(CallRecordNumber(entry));
    }
    return numbers;
}

// No folder could be made for the dialer's files, so they are kept in memory for the session;
// the dialer runs in a working directory of the test's own.
class FilesKeptInMemory : public DialerWindowFixture {
  protected:
    // SetUp stops the test if the temporary directory was not made or entered. TearDown returns to
    // the starting directory so later tests run where they began.
    void SetUp() override {
        ASSERT_TRUE(workingDirectory.isValid());
        ASSERT_TRUE(QDir::setCurrent(workingDirectory.path()));
        platform.files = DataDirectory::SessionOnly();
    }
    void TearDown() override { QDir::setCurrent(startingDirectory); }

    // Picking up, then reporting Answering before Disconnected, makes the call count as received.
    void AnswerACallFrom(const QString& uri) {
        const auto session = IncomingFrom(uri);
        Click(ctl::kPickupButton);
        SessionEvent(rtc::SessionState::Answering, session);
        SessionEvent(rtc::SessionState::Disconnected, session);
    }

    // Lists every entry, hidden ones included, so any file written shows up.
    static QStringList Written(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Taken when the fixture is built, before SetUp changes directory.
    const QString startingDirectory = QDir::currentPath();
    QTemporaryDir workingDirectory;
};

TEST_F(FilesKeptInMemory, TheSessionsCallsAndContactsAreShownAndNoFileIsWritten) {
    StartedWindow();
    AnswerACallFrom("sip:555@host");
    // A call that disconnects without being picked up is logged as missed.
    SessionEvent(rtc::SessionState::Disconnected, IncomingFrom("sip:777@host"));

    QStringList received;
    QStringList missed;
    platform.dialogs.On("CallHistoryDialog") = [&](QDialog& history) {
        received = Rows(history, history_ctl::kReceivedList);
        missed = Rows(history, history_ctl::kMissedList);
        // The history closes through saveAndClose, and the dialog's result is handed back to the
        // hook.
        static_cast<CallHistoryDialog&>(history).saveAndClose();
        return history.result();
    };
    window->openRecentCalls();
    EXPECT_EQ(Numbers(received), QStringList{"555"});
    EXPECT_EQ(Numbers(missed), QStringList{"777"});
    EXPECT_EQ(Log(CallLog::Received), QStringList{"555"}) << "the saved list is kept as well";

    {
        // This book is destroyed at the block's end. A new one that then shows the contact proves
        // the contact was kept in memory across dialogs.
        PhoneBookDialog book(platform.Services());
        book.show();
        ControlOf<QLineEdit>(book, phonebook_ctl::kNameBox)->setText("Ann");
        ControlOf<QLineEdit>(book, phonebook_ctl::kNumberBox)->setText("555");
        ClickControl(book, phonebook_ctl::kAddButton);
    }
    PhoneBookDialog reopened(platform.Services());
    EXPECT_EQ(Rows(reopened, phonebook_ctl::kList), (QStringList{kNewItemRow, "Ann--555"}));

    EXPECT_TRUE(platform.journal.Matching("warning:").isEmpty());
    // An empty listing for both directories shows no file was written anywhere.
    EXPECT_EQ(Written(workingDirectory.path()), QStringList{});
    EXPECT_EQ(Written(platform.dataDirectory.path()), QStringList{});
}

}  // namespace
