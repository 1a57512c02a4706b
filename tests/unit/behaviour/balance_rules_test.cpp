/*
 * Tests the account balance helpers: percent-encoding of query values, the account info URL built
 * from pin and password, and the label cut from the service's answer by its credit and currency
 * tags.
 */
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "account/balance.h"
#include "account/url_encoding.h"
#include "support/qt_printers.h"

namespace {

struct EncodingCase {
    QString typed;
    QString encoded;
};

// Only letters, digits and - . _ ~ pass through. Every other UTF-8 byte becomes %XX in upper-case
// hex: a space becomes %20, not +, and a three-byte character becomes three escapes.
TEST(QueryValueEncoding, KeepsUnreservedCharactersAndEncodesEveryOtherUtf8Byte) {
    const EncodingCase cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a&b", "a%26b"},
        {"#", "%23"},
        {"+", "%2B"},
        {"=", "%3D"},
        {"two words", "two%20words"},
        {"100%", "100%25"},
        {"/?:@", "%2F%3F%3A%40"},
        {QString::fromUtf8("caf\xC3\xA9"), "caf%C3%A9"},
        {QString::fromUtf8("\xE2\x82\xAC"), "%E2%82%AC"},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(EncodeQueryValue(c.typed), c.encoded);
    }
}

// The port is kept as text and is placed after a colon following the host.
const WebEndpoint kAccountService{"http", "account.example.net", "8080"};

TEST(BalanceUrl, PutsThePinAndPasswordOnTheAccountInfoPage) {
    EXPECT_EQ(
        BalanceUrl(kAccountService, "1001", "secret"),
        "http://account.example.net:8080/customer/GetAccountInfo.aspx?pin=1001&password=secret");
    // Empty credentials still produce both keys, each with an empty value.
    EXPECT_EQ(BalanceUrl(kAccountService, "", ""),
              "http://account.example.net:8080/customer/GetAccountInfo.aspx?pin=&password=");
}

// The typed pin and password must come back exactly after a strict parse and full decode. This
// proves that none of & = # + space % splits an item, starts a fragment or turns into something
// else.
TEST(BalanceUrl, CredentialsWithSeparatorsReachTheServiceAsTyped) {
    const QString user = "10 01";
    const QString password = QString::fromUtf8("p&ss=#+ w\xC3\xB6rd%");
    const QString url = BalanceUrl(kAccountService, user, password);

    EXPECT_EQ(url,
              "http://account.example.net:8080/customer/GetAccountInfo.aspx"
              "?pin=10%2001&password=p%26ss%3D%23%2B%20w%C3%B6rd%25");
    // StrictMode rejects malformed escapes, so a valid URL means each % is followed by two hex
    // digits.
    const QUrl parsed(url, QUrl::StrictMode);
    ASSERT_TRUE(parsed.isValid());
    EXPECT_TRUE(parsed.fragment().isEmpty());
    const QUrlQuery query(parsed);
    // An unescaped & in the password would make three items here instead of two.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
    EXPECT_EQ(query.queryItemValue("pin", QUrl::FullyDecoded), user);
    EXPECT_EQ(query.queryItemValue("password", QUrl::FullyDecoded), password);
}

// QByteArray built from a char pointer stops at the first zero byte, so the zero is appended on
// its own to keep it inside the answer.
QByteArray WithZeroByte(const char* before, const char* after) {
    return QByteArray(before) + '\0' + QByteArray(after);
}

struct AnswerCase {
    const char* what;
    QByteArray answer;
    QString label;
};

// The label is "Balance:" followed by the credit, a space and the currency. Tags match
// case-sensitively, and the first occurrence wins. In the closing-tag-only case the tag sits at 20
// and the start is 7, giving the 13 characters 789abcdefghij. In ab</credit> the tag at 2 lies
// before 7, so the credit is empty. A credit with no closing tag is empty, while the currency is
// still read.
TEST(BalanceLabelForAnswer, CutsCreditAndCurrencyByTheTagRules) {
    const AnswerCase cases[] = {
        {"both values", "<credit>12.50</credit><currency>USD</currency>", "Balance:12.50 USD"},
        {"values inside a document",
         "<?xml version=\"1.0\"?><account><credit>7</credit>\r\n<currency>EUR</currency></account>",
         "Balance:7 EUR"},
        {"no tags", "Server Error in '/' Application.", "Balance: "},
        {"empty answer", "", "Balance: "},
        {"only the closing credit tag, at position 20: the 13 units from position 7",
         "0123456789abcdefghij</credit>", "Balance:789abcdefghij "},
        {"only the closing credit tag, too early for anything to lie between", "ab</credit>",
         "Balance: "},
        {"opening credit tag without its closing tag", "<credit>12.50<currency>USD</currency>",
         "Balance: USD"},
        {"closing credit tag before the opening one", "</credit><credit>12.50", "Balance: "},
        {"tags in another letter case count as missing",
         "<Credit>12.50</Credit><currency>USD</CURRENCY>", "Balance: "},
        {"first occurrences win", "<credit>1</credit><credit>2</credit><currency>A</currency>",
         "Balance:1 A"},
        {"blanks inside the tags are kept", "<credit> 3.00 </credit><currency></currency>",
         "Balance: 3.00  "},
        {"a zero byte ends the text",
         WithZeroByte("<credit>12.50</credit>", "<currency>USD</currency>"), "Balance:12.50 "},
        {"a zero byte inside a value hides its closing tag",
         WithZeroByte("<credit>12", ".50</credit>"), "Balance: "},
        {"UTF-8 text is decoded", "<credit>12,50</credit><currency>\xE2\x82\xAC</currency>",
         QString::fromUtf8("Balance:12,50 \xE2\x82\xAC")},
    };
    // SCOPED_TRACE names the failing case, because the labels alone can repeat, as "Balance: "
    // does.
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BalanceLabelForAnswer(c.answer), c.label);
    }
}

}  // namespace
