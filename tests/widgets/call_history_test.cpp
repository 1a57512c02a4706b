/*
 * Tests the call history dialog against real log files written into a temporary data directory,
 * opening it either directly or from the main window. SetUp writes three small logs as the dialer
 * appends them, each record a line of number, time and date padded with spaces, the missed log
 * ending in a record without a number. The tests check what each list shows and in what order,
 * which tab the window opens it on, what Clear, Close, Escape and double-click write back, and how
 * read and save failures are reported. Two helpers build a hundred-thousand-record log to check
 * ordering, row width and clearing at scale.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "data/list_order.h"
#include "support/clicks.h"
#include "support/data_files.h"
#include "support/dialer_window_fixture.h"
#include "ui/call_history_dialog.h"
#include "ui/dialog_ids.h"
#include "ui/skin/skin_label.h"

namespace {

// Records in the padded form calls append, with a space before and after each, which saving trims
// away.
const QByteArray kDialled(" 555  09:05:07  3/4/2009 \n 777  10:00:00  3/4/2009 \n");
const QByteArray kReceived(" 222  11:00:00  3/4/2009 \n");
// The last record is of a call from an unknown number.
const QByteArray kMissed(
    " 999  12:00:00  3/4/2009 \n 111  13:00:00  3/4/2009 \n   14:00:00  3/4/2009 \n");

// The missed log as its list shows it, untrimmed: the record with no number first, then 111 before
// 999.
const QStringList kSortedMissed{"   14:00:00  3/4/2009 ", " 111  13:00:00  3/4/2009 ",
                                " 999  12:00:00  3/4/2009 "};

// Maps each log to the object name of its list; the final empty name is reached only for a value
// outside the three logs.
const char* ListName(CallLog log) {
    switch (log) {
        case CallLog::Dialled:
            return history_ctl::kDialledList;
        case CallLog::Received:
            return history_ctl::kReceivedList;
        case CallLog::Missed:
            return history_ctl::kMissedList;
    }
    return "";
}

// Years of calls: numbers of all kinds, some callers with names in other cases or beyond ASCII, and
// one number far longer than all others in the middle of the log.
QStringList YearsOfRecords(int count) {
    // The two spellings of each name differ only in case or by a letter beyond ASCII.
    const QString names[] = {"Anonymous", "anonymous", QStringLiteral("Zo\u00EB"), "Zoe"};
    const QDateTime start(QDate(2023, 1, 1), QTime(8, 0, 0));
    QStringList records;
    for (int i = 0; i < count; ++i) {
        // Record count/2 holds a 40-digit number, every 97th otherwise holds one of the four names
        // in turn, and the rest hold 7000000 + (i * 7919) % 1000003; for example i = 1 gives
        // 7007919 and i = 0 gives "Anonymous".
        const QString number = i == count / 2 ? QString(40, u'9')
                               : i % 97 == 0  ? names[i % 4]
                                              : QString::number(7000000 + (i * 7919) % 1000003);
        // One call every 300 seconds from the start; chopped(1) drops the last character
        // FormatCallRecord gives.
        records.append(FormatCallRecord(number, start.addSecs(i * 300L)).chopped(1));
    }
    return records;
}

// A log as the dialer leaves it: most entries saved by the call history (trimmed, and sorted
// when `sorted`), the newest appended by calls since.
QByteArray LogOfYears(const QStringList& records, bool sorted) {
    // The first nine tenths count as saved; for 100000 records that is 90000, with the last 10000
    // left untrimmed and in call order.
    const qsizetype saved = records.size() - records.size() / 10;
    QStringList trimmed;
    for (const QString& record : records.first(saved)) {
        trimmed.append(record.trimmed());
    }
    if (sorted) {
        std::stable_sort(trimmed.begin(), trimmed.end(), &ListTextLess);
    }
    // Every line, the last one included, ends with kLineEnd.
    return ((trimmed + records.sliced(saved)).join(kLineEnd) + kLineEnd).toUtf8();
}

// The call history on the real log files of a temporary data directory, opened from the real
// main window.
class CallHistoryTest : public DialerWindowFixture {
  protected:
    void SetUp() override {
        // The tests only write the logs; those that need the main window start it themselves.
        services = platform.Services();
        WriteBytes(LogPath(CallLog::Dialled), kDialled);
        WriteBytes(LogPath(CallLog::Received), kReceived);
        WriteBytes(LogPath(CallLog::Missed), kMissed);
    }

    std::unique_ptr<CallHistoryDialog> Open(CallLog openingLog = CallLog::Dialled) {
        auto dialog = std::make_unique<CallHistoryDialog>(services, openingLog);
        // Shown so that the visibility of each list means something.
        dialog->show();
        return dialog;
    }

    // Opens the call history from the main window's Option menu while the window flashes for a
    // waiting call; `use` works the dialog and returns how it ended.
    void OpenFromTheFlashingWindow(const std::function<int(CallHistoryDialog&)>& use) {
        // Starts the flash timer directly, as a waiting call would, with 500 ms between flashes.
        FlashTimer(TheDialer()).start(500);
        // The platform hands this handler the dialog the window opens; the cast holds only because
        // the handler is registered under CallHistoryDialog's name.
        platform.dialogs.On("CallHistoryDialog") = [use](QDialog& dialog) {
            return use(static_cast<CallHistoryDialog&>(dialog));
        };
        Window().openRecentCalls();
    }
    QString LogPath(CallLog log) const { return CallLogPath(services.dataDirectory.Folder(), log); }
    QByteArray LogFile(CallLog log) const { return ReadBytes(LogPath(log)); }

    static QListView* List(const QWidget& dialog, CallLog log) {
        return ControlOf<QListView>(dialog, ListName(log));
    }
    static QStringList Entries(const QWidget& dialog, CallLog log) {
        QStringList entries;
        // Each row's display text in the list's first and only column.
        const QAbstractItemModel& rows = *List(dialog, log)->model();
        for (int row = 0; row < rows.rowCount(); ++row) {
            entries.append(rows.index(row, 0).data().toString());
        }
        return entries;
    }
    static void DoubleClick(const QWidget& dialog, CallLog log, int row) {
        QListView* list = List(dialog, log);
        const QRect place = list->visualRect(list->model()->index(row, 0));
        // What a mouse sends: a click, then the second press as a double-click, then its release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    PlatformServices services;
};

TEST_F(CallHistoryTest, OpensOnTheTabItIsGivenWithOnlyThatListShown) {
    for (CallLog opensOn : {CallLog::Dialled, CallLog::Received, CallLog::Missed}) {
        SCOPED_TRACE(ListName(opensOn));
        auto dialog = Open(opensOn);
        EXPECT_EQ(dialog->ShownLog(), opensOn);
        for (CallLog log : {CallLog::Dialled, CallLog::Received, CallLog::Missed}) {
            // Only the opening log's list is visible; the other two are hidden.
            EXPECT_EQ(List(*dialog, log)->isVisible(), log == opensOn) << ListName(log);
        }
    }
}

// The calls since the last opening choose the tab; what was shown once counts as seen.
TEST_F(CallHistoryTest, TheWindowOpensItOnTheTabTheLastCallsCallFor) {
    StartedWindow();
    EXPECT_EQ(HistoryOpensOn(), CallLog::Dialled) << "nothing new";

    const auto abandoned = IncomingFrom("sip:555@host");
    Deliver(rtc::EventType::SessionStateChange,
            std::make_shared<FakeSessionEvent>(rtc::SessionState::Disconnected, abandoned));
    // An abandoned call makes the next opening show the missed calls.
    EXPECT_EQ(HistoryOpensOn(), CallLog::Missed);
    EXPECT_EQ(HistoryOpensOn(), CallLog::Dialled) << "a second opening, no new call";

    const auto answered = IncomingFrom("sip:556@host");
    Click(ctl::kPickupButton);
    Deliver(rtc::EventType::SessionStateChange,
            std::make_shared<FakeSessionEvent>(rtc::SessionState::Answering, answered));
    Deliver(rtc::EventType::SessionStateChange,
            std::make_shared<FakeSessionEvent>(rtc::SessionState::Disconnected, answered));
    // An answered call makes it show the received ones.
    EXPECT_EQ(HistoryOpensOn(), CallLog::Received);
    EXPECT_EQ(HistoryOpensOn(), CallLog::Dialled);
}

TEST_F(CallHistoryTest, ListsTheLogsWithTheMissedCallsSortedAndSwitchesTabs) {
    auto dialog = Open();
    EXPECT_EQ(Entries(*dialog, CallLog::Dialled),
              (QStringList{" 555  09:05:07  3/4/2009 ", " 777  10:00:00  3/4/2009 "}));
    EXPECT_EQ(Entries(*dialog, CallLog::Received), QStringList{" 222  11:00:00  3/4/2009 "});
    EXPECT_EQ(Entries(*dialog, CallLog::Missed), kSortedMissed);

    auto* missedTab = ControlOf<SkinLabel>(*dialog, history_ctl::kMissedTab);
    auto* dialledTab = ControlOf<SkinLabel>(*dialog, history_ctl::kDialledTab);
    EXPECT_EQ(missedTab->text(), "Missed");
    QTest::mouseClick(missedTab, Qt::LeftButton);
    EXPECT_EQ(dialog->ShownLog(), CallLog::Missed);
    EXPECT_TRUE(List(*dialog, CallLog::Missed)->isVisible());
    EXPECT_FALSE(List(*dialog, CallLog::Dialled)->isVisible());
    // The chosen tab is drawn in red and the others in white.
    EXPECT_EQ(missedTab->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(dialledTab->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(CallHistoryTest, ClearThenEscapeKeepsTheFilesAndTheFlashing) {
    OpenFromTheFlashingWindow([](CallHistoryDialog& dialog) {
        // exec below runs its own loop, so the clicks are queued to run inside it against the
        // modal dialog.
        QTimer::singleShot(0, [] {
            QWidget* shown = QApplication::activeModalWidget();
            List(*shown, CallLog::Dialled)->selectAll();
            ClickControl(*shown, history_ctl::kClearButton);
            EXPECT_EQ(List(*shown, CallLog::Dialled)->model()->rowCount(), 0);
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        const int result = dialog.exec();
        // Escape rejects the dialog and hands back no number.
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(dialog.Number(), "");
        return result;
    });
    // The cleared rows are not saved and the flashing goes on.
    EXPECT_EQ(LogFile(CallLog::Dialled), kDialled);
    EXPECT_TRUE(Flashing());
}

TEST_F(CallHistoryTest, CloseStopsTheFlashingAndRewritesAllThreeLogsTrimmed) {
    OpenFromTheFlashingWindow([](CallHistoryDialog& dialog) {
        dialog.show();
        QListView& dialled = *List(dialog, CallLog::Dialled);
        dialled.selectionModel()->select(dialled.model()->index(0, 0), QItemSelectionModel::Select);
        ClickControl(dialog, history_ctl::kClearButton);
        ClickControl(dialog, history_ctl::kCloseButton);
        // Close accepts the dialog and saves all three lists, each record trimmed and on its own
        // line, the missed ones in their shown order.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Number(), "");
        return dialog.result();
    });
    EXPECT_FALSE(Flashing());
    // The first dialled row was cleared, so only 777 remains in the file.
    EXPECT_EQ(LogFile(CallLog::Dialled), "777  10:00:00  3/4/2009\n");
    EXPECT_EQ(LogFile(CallLog::Received), "222  11:00:00  3/4/2009\n");
    EXPECT_EQ(LogFile(CallLog::Missed),
              "14:00:00  3/4/2009\n111  13:00:00  3/4/2009\n999  12:00:00  3/4/2009\n");
}

TEST_F(CallHistoryTest, DoubleClickSavesOnlyThatListAndHandsBackTheNumber) {
    const struct {
        int row;
        QString number;
    } cases[] = {{2, "999"}, {0, ""}};  // the sorted missed list; row 0 has no number
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Rewritten every round, since the round before saved it sorted and trimmed.
        WriteBytes(LogPath(CallLog::Missed), kMissed);
        auto dialog = Open();
        List(*dialog, CallLog::Dialled)->selectAll();
        // Cleared on the Dialled tab, which a double-click on the missed list does not save.
        ClickControl(*dialog, history_ctl::kClearButton);  // on the Dialled tab: not saved here
        dialog->showLog(CallLog::Missed);
        DoubleClick(*dialog, CallLog::Missed, c.row);

        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->Number(), c.number);
        EXPECT_EQ(LogFile(CallLog::Dialled), kDialled);
        // Only the missed log is rewritten, sorted and trimmed, while the dialled file keeps its
        // cleared rows.
        EXPECT_EQ(LogFile(CallLog::Missed),
                  "14:00:00  3/4/2009\n111  13:00:00  3/4/2009\n999  12:00:00  3/4/2009\n");
    }
}

TEST_F(CallHistoryTest, ListsYearsOfCallsInOrderAndSavesThemWithoutTheClearedOnes) {
    const QStringList records = YearsOfRecords(100000);
    WriteBytes(LogPath(CallLog::Missed), LogOfYears(records, true));
    WriteBytes(LogPath(CallLog::Dialled), LogOfYears(records, false));
    QStringList missed = LoadCallLog(services.dataDirectory, CallLog::Missed).lines;
    // The expected order: the saved lines sorted stably with the same comparison the list uses.
    std::stable_sort(missed.begin(), missed.end(), &ListTextLess);
    auto dialog = Open(CallLog::Missed);

    EXPECT_TRUE(Entries(*dialog, CallLog::Missed) == missed);
    EXPECT_TRUE(Entries(*dialog, CallLog::Dialled) ==
                LoadCallLog(services.dataDirectory, CallLog::Dialled).lines);
    // Every row is as wide as the widest entry, so that it can be scrolled into view.
    QListView& list = *List(*dialog, CallLog::Missed);
    // The 40-digit record was made at 50000 times 300 seconds after the start, so it is the one
    // YearsOfRecords placed at count/2.
    const int widest = static_cast<int>(missed.indexOf(
        FormatCallRecord(QString(40, u'9'),
                         QDateTime(QDate(2023, 1, 1), QTime(8, 0, 0)).addSecs(50000 * 300L))
            .chopped(1)
            .trimmed()));
    ASSERT_GE(widest, 0);
    EXPECT_GE(list.visualRect(list.model()->index(0, 0)).width(),
              list.fontMetrics().horizontalAdvance(missed[widest]));

    const QItemSelectionModel::SelectionFlags add = QItemSelectionModel::Select;
    // Rows 10 to 19 and the widest row are added to the selection, so eleven entries are cleared.
    list.selectionModel()->select(
        QItemSelection(list.model()->index(10, 0), list.model()->index(19, 0)), add);
    list.selectionModel()->select(list.model()->index(widest, 0), add);
    ClickControl(*dialog, history_ctl::kClearButton);
    ClickControl(*dialog, history_ctl::kCloseButton);

    missed.removeAt(widest);
    missed.remove(10, 10);
    // The expected file: every remaining entry trimmed and ended by a newline.
    QByteArray saved;
    for (const QString& entry : missed) {
        saved += entry.trimmed().toUtf8() + '\n';
    }
    EXPECT_TRUE(LogFile(CallLog::Missed) == saved);
}

TEST_F(CallHistoryTest, AnUnreadableLogIsReportedAndNeverSavedOver) {
    QFile::remove(LogPath(CallLog::Received));
    // A folder in place of the file: it exists, so the log counts as present, but reading it
    // fails.
    ASSERT_TRUE(QDir().mkpath(LogPath(CallLog::Received)));  // exists, cannot be read as a file
    auto dialog = Open();
    EXPECT_TRUE(platform.journal.Contains(
        "warning:The call log Recieved.bin could not be read; it is left as it is."));
    ClickControl(*dialog, history_ctl::kCloseButton);

    // Close leaves the folder in place, still saves the logs that could be read, and warns only
    // once in all.
    EXPECT_TRUE(QFileInfo(LogPath(CallLog::Received)).isDir());
    EXPECT_EQ(LogFile(CallLog::Dialled), "555  09:05:07  3/4/2009\n777  10:00:00  3/4/2009\n");
    EXPECT_EQ(platform.journal.Matching("warning:The call log").size(), 1);
}

TEST_F(CallHistoryTest, LogsThatCannotBeSavedAreReported) {
    // A plain file used as the data directory, so no log under it can be written.
    const QString fileInPlaceOfFolder = services.dataDirectory.Folder() + "/not-a-folder";
    WriteBytes(fileInPlaceOfFolder, "x");
    services.dataDirectory = DataDirectory(fileInPlaceOfFolder);
    auto dialog = Open();
    ClickControl(*dialog, history_ctl::kCloseButton);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The dialog still closes as accepted, and each log that failed gets its own warning, in the
    // order Dialled, Received, Missed.
    EXPECT_EQ(platform.journal.Matching("warning:"),
              (QStringList{"warning:The call log Dialled.bin could not be saved.",
                           "warning:The call log Recieved.bin could not be saved.",
                           "warning:The call log missed.bin could not be saved."}));
}

}  // namespace
