/*
 * Exercises PhoneBookDialog against a real phone book file in the fake platform's temporary data
 * directory. Each test opens a dialog built from PlatformServices and drives it through its list,
 * name and number boxes and buttons. It then checks both the rows shown and the bytes on disk,
 * with message boxes and warnings read from the platform journal. Rows are name--number strings
 * listed after a fixed new-item row, sorted without regard to case, with one row per line in the
 * file. Opening a second dialog after the first is gone checks that entries survive a reload.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/phone_book.h"
#include "fakes/fake_services.h"
#include "support/clicks.h"
#include "support/data_files.h"
#include "support/qt_printers.h"
#include "ui/control_ids.h"
#include "ui/dialog_ids.h"
#include "ui/phone_book_dialog.h"
#include "ui/skin/skin_label.h"

namespace {

// The phone book on a real file in a temporary data directory.
class PhoneBookTest : public ::testing::Test {
  protected:
    // services is held by value in the fixture, so a test can point its dataDirectory elsewhere
    // before opening a dialog.
    void SetUp() override { services = platform.Services(); }

    // Shows the dialog without a modal loop so tests can click it directly; the caller owns the
    // returned dialog.
    std::unique_ptr<PhoneBookDialog> Open() {
        auto dialog = std::make_unique<PhoneBookDialog>(services);
        dialog->show();
        return dialog;
    }

    // The refusal test takes a null result, as distinct from an empty one, to mean no file was
    // written.
    QByteArray File() const { return ReadBytes(PhoneBookPath(services.dataDirectory.Folder())); }
    void SetFile(const QByteArray& contents) {
        WriteBytes(PhoneBookPath(services.dataDirectory.Folder()), contents);
    }

    static QListWidget* List(const PhoneBookDialog& dialog) {
        return ControlOf<QListWidget>(dialog, phonebook_ctl::kList);
    }
    // Row texts from top to bottom, including the new-item row at index 0.
    static QStringList Rows(const PhoneBookDialog& dialog) {
        QStringList rows;
        for (int row = 0; row < List(dialog)->count(); ++row) {
            rows.append(List(dialog)->item(row)->text());
        }
        return rows;
    }
    static QLineEdit* NameBox(const PhoneBookDialog& dialog) {
        return ControlOf<QLineEdit>(dialog, phonebook_ctl::kNameBox);
    }
    static QLineEdit* NumberBox(const PhoneBookDialog& dialog) {
        return ControlOf<QLineEdit>(dialog, phonebook_ctl::kNumberBox);
    }
    static void Type(PhoneBookDialog& dialog, const QString& name, const QString& number) {
        NameBox(dialog)->setText(name);
        NumberBox(dialog)->setText(number);
    }
    // Requires exactly one row with this exact text, then clicks the centre of its rectangle in
    // the viewport so selection goes through real mouse handling. A failed ASSERT returns only
    // from this helper, not from the calling test.
    static void Pick(PhoneBookDialog& dialog, const QString& row) {
        const QList<QListWidgetItem*> found = List(dialog)->findItems(row, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << row.toStdString();
        QListWidget* list = List(dialog);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
    }

    FakePlatform platform;
    PlatformServices services;
};

TEST_F(PhoneBookTest, FirstOpeningListsOnlyTheNewItemRow) {
    auto dialog = Open();
    EXPECT_EQ(Rows(*dialog), QStringList{kNewItemRow});
    EXPECT_TRUE(List(*dialog)->selectedItems().isEmpty());
}

TEST_F(PhoneBookTest, AnAddedEntryIsStoredTrimmedAndPickedBackIntoTheBoxes) {
    {
        // The block ends this dialog before the second one opens, so the second must read its rows
        // back from the file.
        auto dialog = Open();
        // Surrounding spaces are trimmed before storing: "  Bob " and " 123  " become the row
        // Bob--123.
        Type(*dialog, "  Bob ", " 123  ");
        ClickControl(*dialog, phonebook_ctl::kAddButton);
        EXPECT_EQ(Rows(*dialog), (QStringList{kNewItemRow, "Bob--123"}));
        EXPECT_EQ(NameBox(*dialog)->text(), "");
        EXPECT_EQ(NumberBox(*dialog)->text(), "");
        EXPECT_EQ(File(), "Bob--123\n");
    }
    auto dialog = Open();
    EXPECT_EQ(Rows(*dialog), (QStringList{kNewItemRow, "Bob--123"}));
    Pick(*dialog, "Bob--123");
    EXPECT_EQ(NameBox(*dialog)->text(), "Bob");
    EXPECT_EQ(NumberBox(*dialog)->text(), "123");
    // Picking the new-item row empties both boxes.
    Pick(*dialog, kNewItemRow);
    EXPECT_EQ(NameBox(*dialog)->text(), "");
    EXPECT_EQ(NumberBox(*dialog)->text(), "");
}

TEST_F(PhoneBookTest, ABlankOrUnsplittableEntryIsRefusedWithAMessage) {
    // A name or number of only spaces counts as blank. A name holding the -- separator is refused
    // because its row could not be split back into name and number.
    const struct {
        QString name;
        QString number;
        QString message;
    } cases[] = {
        {"   ", "123", "box:Name and Phone Number Should  Not be blank"},
        {"Bob", " ", "box:Name and Phone Number Should  Not be blank"},
        {"", "", "box:Name and Phone Number Should  Not be blank"},
        {"Smith--Jones", "123",
         "box:The name cannot contain \"--\": it separates the name from the number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + "/" + c.number.toStdString());
        // Cleared for each case so that case's single expected message is checked alone. The typed
        // name stays in its box after the refusal.
        platform.journal.Clear();
        auto dialog = Open();
        Type(*dialog, c.name, c.number);
        ClickControl(*dialog, phonebook_ctl::kAddButton);
        EXPECT_EQ(platform.journal.Entries(), QStringList{c.message});
        EXPECT_EQ(Rows(*dialog), QStringList{kNewItemRow});
        EXPECT_EQ(NameBox(*dialog)->text(), c.name);
        EXPECT_TRUE(File().isNull()) << "nothing is stored";
    }
}

// With a row picked, Add adds no row and leaves the file as it was, even though the number box was
// changed.
TEST_F(PhoneBookTest, AddWithAnEntryPickedAddsNothing) {
    SetFile("Bob--123\n");
    auto dialog = Open();
    Pick(*dialog, "Bob--123");
    NumberBox(*dialog)->setText("456");
    ClickControl(*dialog, phonebook_ctl::kAddButton);
    EXPECT_EQ(Rows(*dialog), (QStringList{kNewItemRow, "Bob--123"}));
    EXPECT_EQ(File(), "Bob--123\n");
}

TEST_F(PhoneBookTest, EditReplacesThePickedEntryInSortedPlace) {
    SetFile("Bob--123\nCarol--5\n");
    auto dialog = Open();
    Pick(*dialog, "Bob--123");
    Type(*dialog, " dave ", "456 ");
    ClickControl(*dialog, phonebook_ctl::kEditButton);

    // The edited entry replaces Bob's row and lands after Carol in the case-blind order.
    EXPECT_EQ(Rows(*dialog), (QStringList{kNewItemRow, "Carol--5", "dave--456"}));
    EXPECT_EQ(File(), "Carol--5\ndave--456\n");
    EXPECT_EQ(NameBox(*dialog)->text(), "");
    // Row 0 is the new-item row, so nothing is picked any more.
    EXPECT_EQ(List(*dialog)->currentRow(), 0);
    // Nothing is picked any more: a second Edit changes nothing.
    Type(*dialog, "Eve", "7");
    ClickControl(*dialog, phonebook_ctl::kEditButton);
    EXPECT_EQ(File(), "Carol--5\ndave--456\n");
}

TEST_F(PhoneBookTest, DeleteRemovesThePickedEntry) {
    SetFile("Bob--123\nCarol--5\n");
    auto dialog = Open();
    Pick(*dialog, "Carol--5");
    ClickControl(*dialog, phonebook_ctl::kDeleteButton);

    EXPECT_EQ(Rows(*dialog), (QStringList{kNewItemRow, "Bob--123"}));
    EXPECT_EQ(File(), "Bob--123\n");
    EXPECT_EQ(NameBox(*dialog)->text(), "");
    EXPECT_EQ(NumberBox(*dialog)->text(), "");
    // With nothing picked, Delete must leave the file unchanged.
    ClickControl(*dialog, phonebook_ctl::kDeleteButton);  // nothing picked: nothing removed
    EXPECT_EQ(File(), "Bob--123\n");
}

TEST_F(PhoneBookTest, RowsOfAHandEditedFileSplitAtTheFirstSeparator) {
    // No line end after the last row: it is kept all the same.
    SetFile("Ann--12--34\nNo separator here\nBob--123");
    auto dialog = Open();
    // The unterminated last line is still listed, and rows come out sorted: Ann, Bob, then No
    // separator here.
    EXPECT_EQ(Rows(*dialog),
              (QStringList{kNewItemRow, "Ann--12--34", "Bob--123", "No separator here"}));
    // A row splits at its first --, so Ann--12--34 gives the name Ann and the number 12--34. A row
    // with no separator is all name with an empty number.
    Pick(*dialog, "Ann--12--34");
    EXPECT_EQ(NameBox(*dialog)->text(), "Ann");
    EXPECT_EQ(NumberBox(*dialog)->text(), "12--34");
    Pick(*dialog, "No separator here");
    EXPECT_EQ(NameBox(*dialog)->text(), "No separator here");
    EXPECT_EQ(NumberBox(*dialog)->text(), "");
    ClickControl(*dialog, phonebook_ctl::kAddButton);  // only saves
    // Add with a row picked stores nothing new, but the list is written back in sorted order with
    // a line end after every row.
    EXPECT_EQ(File(), "Ann--12--34\nBob--123\nNo separator here\n");
}

TEST_F(PhoneBookTest, ListsAndStoresEntriesWithoutRegardToCase) {
    SetFile("bob--1\nAlice--2\ncarol--3\nALAN--4\n");
    auto dialog = Open();
    // ALAN, Alice, bob, carol: the ordering ignores case.
    EXPECT_EQ(Rows(*dialog),
              (QStringList{kNewItemRow, "ALAN--4", "Alice--2", "bob--1", "carol--3"}));
    Type(*dialog, "ben", "5");
    ClickControl(*dialog, phonebook_ctl::kAddButton);
    // The file uses that same order, with ben slotted between Alice and bob.
    EXPECT_EQ(File(), "ALAN--4\nAlice--2\nben--5\nbob--1\ncarol--3\n");
}

TEST_F(PhoneBookTest, CallHandsBackTheNumberInTheBoxOfThePickedEntry) {
    SetFile("Bob--123\n");
    PhoneBookDialog dialog(services);
    // exec runs a modal loop, so the clicks are queued on a zero-delay timer. The timer fires
    // inside that loop and finds the dialog as the active modal widget.
    QTimer::singleShot(0, [] {
        auto& shown = *qobject_cast<PhoneBookDialog*>(QApplication::activeModalWidget());
        // Call with no row picked, and then with an empty number box, leaves the dialog open. Only
        // a picked row with a non-empty box accepts it.
        Type(shown, "", "555");
        ClickControl(shown, phonebook_ctl::kCallButton);  // nothing picked
        EXPECT_TRUE(shown.isVisible());
        Pick(shown, "Bob--123");
        NumberBox(shown)->clear();
        ClickControl(shown, phonebook_ctl::kCallButton);  // an empty number box
        EXPECT_TRUE(shown.isVisible());
        QTest::keyClicks(NumberBox(shown), " 999");
        ClickControl(shown, phonebook_ctl::kCallButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // The number comes back exactly as typed, leading space included, unlike stored entries, which
    // are trimmed.
    EXPECT_EQ(dialog.Number(), " 999");
}

TEST_F(PhoneBookTest, ClosePictureSavesAndEscapeLeavesWithoutSaving) {
    SetFile("bob--1\nAlice--2\n");
    {
        auto dialog = Open();
        // The dialog has already read the file, so any bytes found here afterwards must have been
        // written by the closing.
        SetFile("");  // shows whether the closing writes the list back
        // Escape rejects the dialog without writing.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(File(), "");
    }
    SetFile("bob--1\nAlice--2\n");
    auto dialog = Open();
    SetFile("");
    // Clicking the close picture also rejects, yet writes the sorted list back.
    QTest::mouseClick(ControlOf<SkinLabel>(*dialog, phonebook_ctl::kClosePicture), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->Number(), "");
    EXPECT_EQ(File(), "Alice--2\nbob--1\n");
}

TEST_F(PhoneBookTest, AnEntryThatCannotBeStoredIsReported) {
    // A plain file is put where the data directory should be, so a phone book path beneath it
    // cannot be written and Add must end in a save warning.
    const QString fileInPlaceOfFolder = services.dataDirectory.Folder() + "/not-a-folder";
    WriteBytes(fileInPlaceOfFolder, "x");
    services.dataDirectory = DataDirectory(fileInPlaceOfFolder);
    auto dialog = Open();
    Type(*dialog, "Bob", "123");
    ClickControl(*dialog, phonebook_ctl::kAddButton);
    EXPECT_EQ(platform.journal.Entries(),
              QStringList{"warning:The phone book could not be saved."});
}

TEST_F(PhoneBookTest, AnUnreadablePhoneBookIsReportedAndNeverSavedOver) {
    // A directory created at the phone book's own path cannot be read as a file. The dialog must
    // warn once on opening, and the later Add must leave that directory in place.
    ASSERT_TRUE(QDir().mkpath(PhoneBookPath(services.dataDirectory.Folder())));
    auto dialog = Open();
    EXPECT_EQ(platform.journal.Entries(),
              QStringList{"warning:The phone book could not be read. Changes made now cannot be "
                          "saved."});
    Type(*dialog, "Bob", "123");
    ClickControl(*dialog, phonebook_ctl::kAddButton);
    EXPECT_TRUE(QFileInfo(PhoneBookPath(services.dataDirectory.Folder())).isDir());
}

}  // namespace
