/*
 * Tests CurlHttpClient::Get against LoopbackHttpServer, a local server that replies with a
 * configured status, body and extra headers and records the raw requests it receives. Get takes a
 * URL and a byte cap and returns an HttpGetResult. Its outcome is Response for any status,
 * NoResponse when no final answer came, and Exception when the address could not be requested. The
 * tests cover an unchanged request target, the user agent, the body cap, error pages, redirects
 * and redirect loops, and schemes that are refused.
 */
#include <gtest/gtest.h>

#include "platform/http/curl_http_client.h"
#include "support/loopback_http_server.h"
#include "support/qt_printers.h"

namespace {

using Outcome = HttpGetResult::Outcome;

TEST(CurlHttpClient, SendsTheAddressAsGivenWithTheApplicationsUserAgent) {
    LoopbackHttpServer server({.body = "<credit>1</credit>"});
    // The percent escapes must reach the server exactly as written, neither decoded nor
    // re-encoded.
    const QString target = "/customer/GetAccountInfo.aspx?pin=10%2001&password=p%26s%23%2B";

    // The second argument is the most body bytes to keep.
    const HttpGetResult result = CurlHttpClient().Get(server.Url(target), 10000);

    EXPECT_EQ(result.outcome, Outcome::Response);
    EXPECT_EQ(result.body, "<credit>1</credit>");
    const QList<QByteArray> requests = server.ReceivedRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].startsWith("GET "));
    EXPECT_EQ(RequestTarget(requests[0]), target.toLatin1());
    EXPECT_EQ(RequestHeader(requests[0], "User-Agent"), "NorvexaSoftphone");
}

struct CapCase {
    qsizetype bodySize;
    qsizetype maxBytes;
    qsizetype kept;
};

TEST(CurlHttpClient, KeepsAtMostTheBytesAskedFor) {
    const CapCase cases[] = {
        {12000, 10000, 10000}, {10000, 10000, 10000}, {50, 10000, 50}, {600000, 10000, 10000}};
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.bodySize);
        QByteArray body;
        for (qsizetype i = 0; i < c.bodySize; ++i) {
            // A repeating alphabet means bytes taken from the wrong offset would not equal the
            // expected prefix.
            body += char('a' + i % 26);
        }
        LoopbackHttpServer server({.body = body});

        const HttpGetResult result = CurlHttpClient().Get(server.Url("/"), c.maxBytes);

        EXPECT_EQ(result.outcome, Outcome::Response);
        EXPECT_EQ(result.body, body.left(c.kept));
    }
}

TEST(CurlHttpClient, AnErrorPageIsStillAnAnswer) {
    // A 500 status still counts as an answer, and its body is returned.
    LoopbackHttpServer server({.body = "Server Error", .status = "500 Internal Server Error"});

    const HttpGetResult result = CurlHttpClient().Get(server.Url("/"), 10000);

    EXPECT_EQ(result.outcome, Outcome::Response);
    EXPECT_EQ(result.body, "Server Error");
}

TEST(CurlHttpClient, FollowsARedirectToTheAnswer) {
    LoopbackHttpServer target({.body = "moved here"});
    LoopbackHttpServer redirector(
        {.status = "302 Found", .extraHeaders = {"Location: " + target.Url("/new").toLatin1()}});

    const HttpGetResult result = CurlHttpClient().Get(redirector.Url("/old"), 10000);

    EXPECT_EQ(result.outcome, Outcome::Response);
    EXPECT_EQ(result.body, "moved here");
    // The Location is followed to the second server exactly once, at the path it names.
    ASSERT_EQ(target.ReceivedRequests().size(), 1);
    EXPECT_EQ(RequestTarget(target.ReceivedRequests()[0]), "/new");
}

TEST(CurlHttpClient, GivesUpAnEndlessRedirectAfterAFewHops) {
    // A relative Location pointing back at the same server makes the redirects endless.
    LoopbackHttpServer loop({.status = "302 Found", .extraHeaders = {"Location: /again"}});

    const HttpGetResult result = CurlHttpClient().Get(loop.Url("/"), 10000);

    EXPECT_EQ(result.outcome, Outcome::NoResponse);
    // The loop must stop by the tenth request.
    EXPECT_LE(loop.ReceivedRequests().size(), 10);
}

TEST(CurlHttpClient, AnAddressThatCannotBeRequestedIsAnException) {
    LoopbackHttpServer server({.body = "never read"});
    // An empty address, a host with a space, an unknown scheme, a file path, and ftp to the live
    // port; none may send anything to the server.
    const QString addresses[] = {
        "",
        "http://bad host/",
        "notaprotocol://127.0.0.1/",
        "file:///etc/passwd",
        "ftp://127.0.0.1:" + QString::number(server.Port()) + "/",
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        const HttpGetResult result = CurlHttpClient().Get(address, 10000);
        EXPECT_EQ(result.outcome, Outcome::Exception);
        EXPECT_TRUE(result.body.isEmpty());
    }
    EXPECT_TRUE(server.ReceivedRequests().isEmpty());
}

TEST(CurlHttpClient, ARedirectToAnotherProtocolIsNotFollowed) {
    LoopbackHttpServer redirector(
        {.status = "302 Found", .extraHeaders = {"Location: file:///etc/passwd"}});

    const HttpGetResult result = CurlHttpClient().Get(redirector.Url("/"), 10000);

    // Only requires that no answer and no body come back; NoResponse and Exception are both
    // accepted.
    EXPECT_NE(result.outcome, Outcome::Response);
    EXPECT_TRUE(result.body.isEmpty());
}

}  // namespace
