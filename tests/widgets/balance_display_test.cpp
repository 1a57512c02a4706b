#include <QElapsedTimer>
#include <QTimer>
#include <chrono>

#include "platform/http/curl_http_client.h"
#include "support/dialer_window_fixture.h"
#include "support/loopback_http_server.h"

namespace {

using namespace std::chrono_literals;

const QString kEarlierBalance = QStringLiteral("Balance:1.00 USD");

QByteArray AccountAnswer(const char* credit) {
    return QByteArray("<credit>") + credit + "</credit><currency>USD</currency>";
}

// The dialer's own HTTP client, counting the answers it has handed back to the dialer.
class CountingHttpClient : public IHttpClient {
  public:
    explicit CountingHttpClient(std::chrono::milliseconds totalTimeout) : real_(5s, totalTimeout) {}

    std::unique_ptr<HttpRequest> StartGet(const QString& url, qsizetype maxBytes, QObject& receiver,
                                          Done done) override {
        return real_.StartGet(url, maxBytes, receiver,
                              [this, done = std::move(done)](const HttpGetResult& answer) {
                                  done(answer);
                                  ++handedBack;
                              });
    }

    int handedBack = 0;

  private:
    CurlHttpClient real_;
};

// The real main window on the fake engine and the real HTTP client, its account service a real
// server on 127.0.0.1. The balance is asked for each time the engine reports the registration.
class BalanceDisplayTest : public DialerWindowFixture {
  protected:
    void StartWindowAt(const LoopbackHttpServer& service,
                       std::chrono::milliseconds totalTimeout = 20s) {
        http = std::make_unique<CountingHttpClient>(totalTimeout);
        PlatformServices services = platform.Services();
        services.http = http.get();
        services.provider.accountService = service.Endpoint();
        window = std::make_unique<DialerWindow>(services);
        window->show();
        window->initialise();
        TheDialer().credentials() = {.userName = "alice", .password = "secret"};
        window->SetText(ctl::kBalanceLabel, kEarlierBalance);
    }

    void Registered() {
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(rtc::RegistrationState::Registered, 200));
    }

    QString Balance() { return Text(ctl::kBalanceLabel); }

    // The window goes first: the client must outlive the dialer's requests.
    void TearDown() override { window.reset(); }

    std::unique_ptr<CountingHttpClient> http;
};

TEST_F(BalanceDisplayTest, TheWindowKeepsWorkingWhileTheAccountServiceTakesFiveSeconds) {
    LoopbackHttpServer service({.body = AccountAnswer("12.50"), .delay = 5s});
    StartWindowAt(service);
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    Registered();

    bool fired = false;
    QTimer::singleShot(10ms, [&fired] { fired = true; });
    EXPECT_TRUE(WaitFor([&fired] { return fired; }));
    Click(ctl::kKeyFive);
    EXPECT_EQ(Text(ctl::kNumberEdit), "5");
    EXPECT_LT(sinceAsked.elapsed(), 5000) << "the window waited for the answer";
    EXPECT_EQ(Balance(), kEarlierBalance);

    EXPECT_TRUE(WaitFor([this] { return Balance() == "Balance:12.50 USD"; }))
        << Balance().toStdString();
    EXPECT_EQ(service.ReceivedRequests().size(), 1);
}

// What happened after a slow query started, and what the balance line shows once its answer
// has come back after all.
enum class Since { ANewerQueryAnsweredFirst, TheLogoffButtonBlankedTheLine };

struct LateAnswer {
    Since since;
    int answers;  // the slow one's and any other
    QString shown;
};

const char* SinceName(Since since) {
    return since == Since::ANewerQueryAnsweredFirst ? "ANewerQueryAnsweredFirst"
                                                    : "TheLogoffButtonBlankedTheLine";
}

void PrintTo(const LateAnswer& late, std::ostream* out) {
    *out << SinceName(late.since);
}

class LateAnswerTest : public BalanceDisplayTest,
                       public ::testing::WithParamInterface<LateAnswer> {};

TEST_P(LateAnswerTest, IsDroppedWhenTheLineWasAskedToChangeSince) {
    LoopbackHttpServer service(CannedHttpAnswersInTurn{
        {{.body = AccountAnswer("3.00"), .delay = 2s}, {.body = AccountAnswer("4.00")}}});
    StartWindowAt(service);
    Registered();
    ASSERT_TRUE(WaitFor([&service] { return service.ReceivedRequests().size() == 1; }));

    if (GetParam().since == Since::ANewerQueryAnsweredFirst) {
        Registered();
    } else {
        Click(ctl::kLogoffButton);
    }
    ASSERT_TRUE(WaitFor([this] { return http->handedBack == GetParam().answers; }))
        << "the answers did not all come back";

    EXPECT_EQ(Balance(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateAnswerTest,
    ::testing::Values(LateAnswer{Since::ANewerQueryAnsweredFirst, 2, "Balance:4.00 USD"},
                      LateAnswer{Since::TheLogoffButtonBlankedTheLine, 1, " "}),
    [](const auto& info) { return std::string(SinceName(info.param.since)); });

TEST_F(BalanceDisplayTest, ClosingDuringAQueryNeitherCrashesNorWaitsForTheAnswer) {
    LoopbackHttpServer service({.silent = true});
    StartWindowAt(service, 60s);
    Registered();
    ASSERT_TRUE(WaitFor([&service] { return service.ReceivedRequests().size() == 1; }));

    QElapsedTimer closing;
    closing.start();
    window.reset();

    // Far below the client's time-out, which alone would end a GET the server never answers.
    EXPECT_LT(closing.elapsed(), 10000);
}

}  // namespace
