/*
 * Tests the balance query from end to end against a local HTTP server. CurlHttpClient fetches
 * BalanceUrl with the answer capped at kBalanceAnswerMaxBytes, and BalanceOutcomeOf turns that
 * answer into either balance text or error messages. The tests cover reading credit and currency,
 * encoding the credentials in the query, the size cap, a silent server, a closed port and a
 * malformed address.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUrlQuery>
#include <chrono>

#include "account/balance.h"
#include "platform/http/curl_http_client.h"
#include "support/loopback_http_server.h"
#include "support/qt_printers.h"

namespace {

using namespace std::chrono_literals;

// Both a silent server and a closed port end in this single message.
const QStringList kNoResponseMessages{"Error in OpenURL"};

// The query as the dialer makes it, here on the test's thread: the GET, then what it shows.
BalanceOutcome QueryBalance(const CurlHttpClient& http, const WebEndpoint& service,
                            const QString& user, const QString& password) {
    return BalanceOutcomeOf(http.Get(BalanceUrl(service, user, password), kBalanceAnswerMaxBytes));
}

BalanceOutcome QueryWithShortTimeouts(const WebEndpoint& service) {
    // Both durations are one second, so the failing cases end quickly.
    CurlHttpClient http(1s, 1s);
    return QueryBalance(http, service, "1001", "secret");
}

TEST(BalanceQuery, ShowsTheCreditAndCurrencyOfTheAnswer) {
    LoopbackHttpServer server(
        {.body = "<account><credit>12.50</credit><currency>USD</currency></account>"});
    CurlHttpClient http;
    // The password holds &, =, #, + and a space along with a non-ASCII UTF-8 letter, each of which
    // must be encoded to come back unchanged.
    const QString password = QString::fromUtf8("p&ss=#+ w\xC3\xB6rd");

    const BalanceOutcome outcome = QueryBalance(http, server.Endpoint(), "10 01", password);

    EXPECT_TRUE(outcome.messages.isEmpty());
    // The text is "Balance:" with no space after the colon, then the credit, a space and the
    // currency.
    EXPECT_EQ(outcome.balanceText, "Balance:12.50 USD");
    ASSERT_EQ(server.ReceivedRequests().size(), 1);
    const QByteArray target = RequestTarget(server.ReceivedRequests()[0]);
    ASSERT_TRUE(target.startsWith("/customer/GetAccountInfo.aspx?"));
    // The query string is parsed on its own, starting after the first '?'.
    const QUrlQuery query(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
    EXPECT_EQ(query.queryItemValue("pin", QUrl::FullyDecoded), "10 01");
    EXPECT_EQ(query.queryItemValue("password", QUrl::FullyDecoded), password);
}

TEST(BalanceQuery, AnAnswerWithoutTagsShowsAnEmptyBalance) {
    LoopbackHttpServer server({.body = "<html>Service unavailable</html>"});
    CurlHttpClient http;

    const BalanceOutcome outcome = QueryBalance(http, server.Endpoint(), "1001", "secret");

    EXPECT_TRUE(outcome.messages.isEmpty());
    // With neither tag found, both parts are empty, leaving "Balance:" plus the joining space.
    EXPECT_EQ(outcome.balanceText, "Balance: ");
}

// The credit tag plus padding fill exactly 10000 bytes, so the currency tag begins just past the
// cap and is never read, leaving "Balance:12.50 ".
TEST(BalanceQuery, ReadsOnlyTheFirstTenThousandBytes) {
    QByteArray body = "<credit>12.50</credit>";
    body += QByteArray(10000 - body.size(), ' ');
    body += "<currency>USD</currency>";
    body += QByteArray(12000 - body.size(), ' ');
    LoopbackHttpServer server({.body = body});
    CurlHttpClient http;

    const BalanceOutcome outcome = QueryBalance(http, server.Endpoint(), "1001", "secret");

    EXPECT_TRUE(outcome.messages.isEmpty());
    EXPECT_EQ(outcome.balanceText, "Balance:12.50 ");
}

TEST(BalanceQuery, ASilentServerEndsInOneErrorWithinTheTimeout) {
    LoopbackHttpServer server({.silent = true});
    QElapsedTimer clock;
    clock.start();

    const BalanceOutcome outcome = QueryWithShortTimeouts(server.Endpoint());

    // Only the client's time-out can end this call: the server never answers.
    EXPECT_LT(clock.elapsed(), 20000);
    // Exactly one request shows the client does not retry after the timeout.
    EXPECT_EQ(server.ReceivedRequests().size(), 1);
    EXPECT_EQ(outcome.messages, kNoResponseMessages);
    EXPECT_FALSE(outcome.balanceText.has_value());
}

TEST(BalanceQuery, NothingListeningEndsInOneError) {
    // The port is taken as unused, so the connection is refused.
    const WebEndpoint closed{"http", "127.0.0.1", QString::number(UnusedLoopbackPort())};

    const BalanceOutcome outcome = QueryWithShortTimeouts(closed);

    EXPECT_EQ(outcome.messages, kNoResponseMessages);
    EXPECT_FALSE(outcome.balanceText.has_value());
}

TEST(BalanceQuery, AnUnusableServiceAddressReportsTheExceptionThenTheError) {
    // A host with a space and an empty port cannot form a usable URL.
    const WebEndpoint malformed{"http", "account service", ""};

    const BalanceOutcome outcome = QueryWithShortTimeouts(malformed);

    // The exception is reported first, then the same error as a failed connection.
    EXPECT_EQ(outcome.messages,
              QStringList({"Received Exception from OpenURL()", "Error in OpenURL"}));
    EXPECT_FALSE(outcome.balanceText.has_value());
}

}  // namespace
