#include <QElapsedTimer>
#include <QLabel>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/http/curl_http_client.h"
#include "support/dialer_window_fixture.h"
#include "support/loopback_http_server.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kConnectTimeout = 1s;
constexpr auto kTotalTimeout = 3s;
// Shared machines are slow at times; the query must end well within this.
constexpr int kQueryBoundMs = 3000 + 5000;
const QString kEarlierBalance = QStringLiteral("Balance:1.00 USD");

QByteArray TenMegabytesAfter(const QByteArray& start) {
    return start + QByteArray(10 * 1024 * 1024, 'z');
}

QByteArray ChunkOf(const QByteArray& data) {
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

// One misbehaving account service and what the window must show for it.
struct HostileService {
    const char* name;
    CannedHttpAnswer answer;
    QStringList messages;            // the message boxes, in order, and nothing else
    std::optional<QString> balance;  // the balance line; nothing: the earlier one stays
};

void PrintTo(const HostileService& service, std::ostream* out) {
    *out << service.name;
}

// The real main window on the fake engine and the real HTTP client, its account service on
// 127.0.0.1; the balance query runs when the engine reports the registration.
class HostileAccountService : public DialerWindowFixture,
                              public ::testing::WithParamInterface<HostileService> {
  protected:
    void StartWindowAt(const WebEndpoint& service) {
        PlatformServices services = platform.Services();
        services.http = &http;
        services.provider.accountService = service;
        window = std::make_unique<DialerWindow>(services);
        window->show();
        window->initialise();
        window->dialer().credentials() = {.userName = "alice", .password = "secret"};
        window->SetText(ctl::kBalanceLabel, kEarlierBalance);
        platform.journal.Clear();
    }

    void Register() {
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(rtc::RegistrationState::Registered, 200));
    }

    QStringList Boxes() {
        return platform.journal.Matching("box:") + platform.journal.Matching("warning:");
    }

    CurlHttpClient http{kConnectTimeout, kTotalTimeout};
};

TEST_P(HostileAccountService, TheQueryEndsWithinItsTimeOutShowingOnlyItsOwnMessagesOrLabel) {
    LoopbackHttpServer service(GetParam().answer);
    StartWindowAt(service.Endpoint());
    QElapsedTimer clock;
    clock.start();

    Register();
    // The query has ended once it has shown a balance or said why there is none.
    ASSERT_TRUE(WaitFor(
        [this] { return Text(ctl::kBalanceLabel) != kEarlierBalance || !Boxes().isEmpty(); },
        kQueryBoundMs));

    EXPECT_LT(clock.elapsed(), kQueryBoundMs);
    QStringList expectedBoxes;
    for (const QString& message : GetParam().messages) {
        expectedBoxes.append("box:" + message);
    }
    EXPECT_EQ(Boxes(), expectedBoxes);
    EXPECT_EQ(Text(ctl::kBalanceLabel), GetParam().balance.value_or(kEarlierBalance));
    EXPECT_EQ(Text(ctl::kStatusLabel), "Ready to call...");
    // Whatever the service sent is shown as the characters it is, never as markup.
    const auto* label = window->ControlAs<QLabel>(ctl::kBalanceLabel);
    EXPECT_GE(label->sizeHint().width(),
              label->fontMetrics().horizontalAdvance(Text(ctl::kBalanceLabel)));
}

const QStringList kNoResponse{"Error in OpenURL"};

INSTANTIATE_TEST_SUITE_P(
    Services, HostileAccountService,
    ::testing::Values(
        // Text ends at the first zero byte; bytes that are not UTF-8 do not stop the reading.
        HostileService{"BinaryBytesAndNuls",
                       CannedHttpAnswer{.body = QByteArray("\x01\x02\xff\xfe<credit>7.25</credit>"
                                                           "\x00<currency>EUR</currency>",
                                                           46)},
                       {},
                       "Balance:7.25 "},
        HostileService{
            "TenMegabytes",
            CannedHttpAnswer{
                .body = TenMegabytesAfter("<credit>3.00</credit><currency>GBP</currency>")},
            {},
            "Balance:3.00 GBP"},
        HostileService{
            "AByteASecond",
            CannedHttpAnswer{
                .endless = EndlessHttpAnswer{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n",
                                             "x", 1000ms}},
            kNoResponse, std::nullopt},
        HostileService{
            "RedirectLoop",
            CannedHttpAnswer{.status = "302 Found", .extraHeaders = {"Location: /customer/again"}},
            kNoResponse, std::nullopt},
        HostileService{"MarkupInTheAnswer",
                       CannedHttpAnswer{.body = "<credit><img src=\"x.png\"><font size=\"7\">"
                                                "99</font></credit><currency>USD</currency>"},
                       {},
                       "Balance:<img src=\"x.png\"><font size=\"7\">99</font> USD"},
        HostileService{"ServerErrorPage",
                       CannedHttpAnswer{.body = "<html><body><h1>Internal Server Error</h1>"
                                                "</body></html>",
                                        .status = "500 Internal Server Error"},
                       {},
                       "Balance: "},
        // Past the ten thousand bytes the dialer reads, the rest of an endless answer is ignored.
        HostileService{
            "EndlessChunkedAnswer",
            CannedHttpAnswer{
                .endless =
                    EndlessHttpAnswer{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                          ChunkOf("<credit>4.00</credit><currency>USD</currency>"),
                                      ChunkOf(QByteArray(1024, 'z')), 10ms}},
            {},
            "Balance:4.00 USD"},
        HostileService{
            "EndlessChunkedAnswerTrickling",
            CannedHttpAnswer{
                .endless =
                    EndlessHttpAnswer{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                          ChunkOf("<credit>4.00</credit>"),
                                      ChunkOf("z"), 200ms}},
            kNoResponse, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
