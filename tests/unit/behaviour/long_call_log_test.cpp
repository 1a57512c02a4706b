#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "data/call_log.h"
#include "data/list_order.h"

// A long call log is kept as the bytes of its file, each line decoded when it is used. It must
// read, sort and save exactly as the lists of strings the dialer kept before.

namespace {

QStringList Decoded(const TextLines& lines) {
    QStringList decoded;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        decoded.append(lines.Line(i));
    }
    return decoded;
}

TEST(TextLines, SplitsAndDecodesAsTheLineFileReader) {
    const QByteArray cases[] = {
        "",
        "\n",
        "a\r\n\r\nb\n",
        "a\n\rb",
        "a\rb\r",
        "a\nunterminated",
        "\xEF\xBB\xBF"
        " 555  09:05:07  3/4/2009 \n",
        "Zo\xC3\xAB\nZo\xEB\n5551234",
        QByteArray(" 5\0"
                   "56  10:00:00  3/4/2009 \n",
                   26),
    };
    for (const QByteArray& contents : cases) {
        EXPECT_EQ(Decoded(TextLines(contents)), SplitTextLines(contents))
            << contents.toPercentEncoding().toStdString();
    }
}

// Pairs of texts that put the list order to the test: case, punctuation that falls between the
// upper and the lower case letters, prefixes, and texts that are not ASCII or not UTF-8.
TEST(ListLineLess, OrdersStoredLinesAsTheListOrdersTheirTexts) {
    const QByteArray lines[] = {
        "",
        " ",
        "anonymous  09:05:07  3/4/2009",
        "Anonymous  09:05:07  3/4/2009",
        "ANONYMOUS",
        "anon",
        "_5551234",
        "[5551234",
        "`5551234",
        "5551234  09:05:07  3/4/2009",
        " 5551234  09:05:07  3/4/2009 ",
        "Zo\xC3\xAB",
        "ZO\xC3\x8B",
        "Zoe",
        "Zo\xEB",  // not UTF-8: taken as Latin-1
        "\xC3\xA9t\xC3\xA9",
        "Et\xC3\xA9",
    };
    for (const QByteArray& left : lines) {
        for (const QByteArray& right : lines) {
            EXPECT_EQ(ListLineLess(left, right),
                      ListTextLess(DecodeTextLine(left), DecodeTextLine(right)))
                << left.toStdString() << " | " << right.toStdString();
        }
    }
}

QByteArray Joined(const QList<QByteArray>& lines) {
    return lines.join('\n') + '\n';
}

TEST(TextLines, SortsStablyAsTheListDidWhetherOrNotPartOfItIsSortedAlready) {
    const QList<QByteArray> sortedPart = {"111  10:00:00  1/1/2010", "222  10:00:00  1/1/2010",
                                          "anonymous  10:00:00  1/1/2010",
                                          "Zo\xC3\xAB  10:00:00  1/1/2010"};
    const QList<QByteArray> appended = {
        " 999  11:00:00  2/1/2010 ", " 222  10:00:00  1/1/2010 ", " Anonymous  11:00:00  2/1/2010 ",
        " 111  12:00:00  2/1/2010 ", " 222  10:00:00  1/1/2010 ", "   12:00:00  2/1/2010 "};
    const QList<QByteArray> ascii = {"anonymous  10:00:00  1/1/2010", "222  10:00:00  1/1/2010",
                                     "Anonymous  10:00:00  1/1/2010", "_1  10:00:00  1/1/2010"};
    const QList<QByteArray> contents[] = {sortedPart + appended, appended + sortedPart,
                                          appended + appended, sortedPart, ascii + appended};
    for (const QList<QByteArray>& lines : contents) {
        TextLines sorted(Joined(lines));
        SortInListOrder(sorted);
        QStringList expected = SplitTextLines(Joined(lines));
        std::stable_sort(expected.begin(), expected.end(), &ListTextLess);
        EXPECT_EQ(Decoded(sorted), expected) << Joined(lines).toStdString();
    }
}

class LongCallLog : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString PathOf(CallLog log) const { return CallLogPath(folder_.path(), log); }
    QByteArray Stored(CallLog log) const {
        QFile file(PathOf(log));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder_;
    const DataDirectory directory_{folder_.path()};
};

// Blank lines, lines of white space alone, a line that is not UTF-8, white space beyond ASCII, and
// control characters that are white space and one that is not, and a last line without its line
// end, with each line removed in turn.
TEST_F(LongCallLog, SavesWhatTheListOfItsEntriesSaves) {
    const QByteArray contents(
        " 555  09:05:07  3/4/2009 \n\n   \r\n 77\xEB  10:00:00  3/4/2009 \r"
        " Zo\xC3\xAB  11:00:00  3/4/2009 \xC2\xA0\n\t\x0B 888  12:00:00  3/4/2009 \x1F\f\n"
        " 999  13:00:00  3/4/2009 ");
    for (int removed = 0; removed < 7; ++removed) {
        SCOPED_TRACE(removed);
        TextLines entries(contents);
        entries.Remove(removed, 1);
        ASSERT_TRUE(SaveCallLog(directory_, CallLog::Dialled, Decoded(entries)));
        const QByteArray fromStrings = Stored(CallLog::Dialled);
        ASSERT_TRUE(SaveCallLogText(directory_, CallLog::Dialled, entries));
        EXPECT_EQ(Stored(CallLog::Dialled), fromStrings);
    }
}

TEST_F(LongCallLog, ReadsEveryOneOfAHundredThousandRecordsInOrder) {
    constexpr int kRecords = 100000;
    const QDateTime start(QDate(2009, 4, 3), QTime(9, 5, 7));
    QByteArray contents;
    for (int i = 0; i < kRecords; ++i) {
        contents += FormatCallRecord(QString::number(5550000 + i), start.addSecs(i)).toUtf8();
    }
    ASSERT_TRUE(QDir().mkpath(folder_.path()));
    QFile file(PathOf(CallLog::Received));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(contents), contents.size());
    file.close();

    const LineFileText read = LoadCallLogText(directory_, CallLog::Received);
    ASSERT_EQ(read.state, LineFileState::Read);
    ASSERT_EQ(read.lines.size(), kRecords);
    EXPECT_EQ(Decoded(read.lines), LoadCallLog(directory_, CallLog::Received).lines);
    for (const int i : {0, 4711, kRecords - 1}) {
        EXPECT_EQ(read.lines.Line(i),
                  FormatCallRecord(QString::number(5550000 + i), start.addSecs(i)).chopped(1));
    }
}

}  // namespace
