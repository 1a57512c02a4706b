/*
 * Tests the phone-book row of a name, the separator "--" and a number, the order rows are listed
 * in, and saving and loading the phone-book file in a temporary directory.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "data/phone_book.h"
#include "support/data_files.h"
#include "support/qt_printers.h"

namespace {

// Only the first "--" splits, so "Ann--12--34" gives name "Ann" and number "12--34". White space
// is kept on both sides, and a row without the separator is all name with an empty number.
TEST(PhoneBookRow, SplitsAtTheFirstSeparator) {
    const struct {
        QString row;
        QString name;
        QString number;
    } cases[] = {
        {"Bob--123", "Bob", "123"},
        {"Ann--12--34", "Ann", "12--34"},  // a name written with "--" moves its tail
        {"--555", "", "555"},
        {"Carol--", "Carol", ""},
        {"No separator", "No separator", ""},  // a hand-edited row is all name
        {" Dan - 1 -- 2 ", " Dan - 1 ", " 2 "},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const PhoneBookEntry entry = SplitPhoneBookRow(c.row);
        EXPECT_EQ(entry.name, c.name) << c.row.toStdString();
        EXPECT_EQ(entry.number, c.number) << c.row.toStdString();
    }
    EXPECT_EQ(MakePhoneBookRow("Bob", "123"), "Bob--123");
}

TEST(PhoneBookRow, SortsWithoutRegardToCaseAndKeepsTheNewItemFirst) {
    // Rows that differ only in case keep one order whatever order they came in.
    QStringList rows{"bob--1",    "alice--2", kNewItemRow, "!bang--0",
                     "  alan--4", "ALICE--5", "Alice--2",  "carol--3"};
    // std::sort is not stable, so "Alice--2" landing before "alice--2" shows that PhoneBookRowLess
    // breaks the case-blind tie itself, here with upper case first. Leading blanks sort before "!"
    // as a space does.
    std::sort(rows.begin(), rows.end(), &PhoneBookRowLess);
    EXPECT_EQ(rows, (QStringList{kNewItemRow, "  alan--4", "!bang--0", "Alice--2", "alice--2",
                                 "ALICE--5", "bob--1", "carol--3"}));
    EXPECT_FALSE(PhoneBookRowLess(kNewItemRow, kNewItemRow));
}

TEST(PhoneBookFile, SavesTrimmedRowsWithoutTheNewItemAndReadsThemBack) {
    QTemporaryDir dir;
    // The new-item row is left out and rows are trimmed. An empty row stays as an empty line, and
    // each line ends in a line feed.
    ASSERT_TRUE(SavePhoneBook(DataDirectory(dir.path()), {kNewItemRow, "  Ann--1 ", "", "Bob--2"}));
    EXPECT_EQ(ReadBytes(PhoneBookPath(dir.path())), "Ann--1\n\nBob--2\n");
    const LineFileRead read = LoadPhoneBook(DataDirectory(dir.path()));
    EXPECT_EQ(read.state, LineFileState::Read);
    EXPECT_EQ(read.lines, (QStringList{"Ann--1", "", "Bob--2"}));
}

// A missing file is reported as LineFileState::Missing. On reading, a CRLF line end is taken off
// and a last line without a line end is still read.
TEST(PhoneBookFile, LoadsAnUnterminatedLastLineAndTellsAMissingFile) {
    QTemporaryDir dir;
    EXPECT_EQ(LoadPhoneBook(DataDirectory(dir.path())).state, LineFileState::Missing);
    WriteBytes(PhoneBookPath(dir.path()), "Ann--1\r\nBob--2");
    EXPECT_EQ(LoadPhoneBook(DataDirectory(dir.path())).lines, (QStringList{"Ann--1", "Bob--2"}));
}

}  // namespace
