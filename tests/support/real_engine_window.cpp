/*
 * Provides a test fixture that runs the dialer window on the real engine, with an account service
 * on loopback answering a canned credit of 12.50 USD. StartWindow lays the engine, HTTP client and
 * account endpoint over the fake platform's services, builds and initialises the window, then
 * hands the dialer its credentials. The remaining helpers click controls and read back what the
 * window shows.
 */
#include "support/real_engine_window.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QTest>

#include "platform/rtc/linphone_client.h"
#include "support/clicks.h"
#include "support/real_services.h"

using namespace std::chrono_literals;

namespace {

EnginePlatform MakeEngine(const QString& stateDirectory,
                          const std::function<void(EngineOptions&)>& adjust) {
    EngineOptions options = TestEngineOptions(stateDirectory);
    // Set before `adjust` runs, so a test's adjust can still replace this 10 s registration
    // timeout.
    options.registrationTimeout = 10s;
    if (adjust) {
        adjust(options);
    }
    return MakeLinphonePlatform(options);
}

}  // namespace

RealEngineWindowTest::RealEngineWindowTest() : RealEngineWindowTest(nullptr) {}

RealEngineWindowTest::RealEngineWindowTest(const std::function<void(EngineOptions&)>& adjust)
    : accountService(CannedHttpAnswer{"<credit>12.50</credit><currency>USD</currency>"}),
      engine(MakeEngine(engineState.path(), adjust)),
      http(2000ms, 5000ms) {}

void RealEngineWindowTest::StartWindow(const QString& user, const QString& password,
                                       const QString& registrar) {
    PlatformServices services = platform.Services();
    // The dialer creates its engine client through this hook; keeping only a weak copy lets the
    // test reach the client without keeping it alive past the dialer.
    services.createRtcClient = [this](std::shared_ptr<rtc::Client>* client) {
        const rtc::HResult result = engine.createClient(client);
        engineClient = *client;
        return result;
    };
    // A network watch the test has set replaces the fake platform's network service.
    if (networkWatch) {
        services.network = networkWatch;
    }
    services.sounds = engine.sounds.get();
    services.http = &http;
    services.provider.accountService = accountService.Endpoint();
    services.provider.sipDomain = registrar;
    window = std::make_unique<DialerWindow>(services);
    window->show();
    ASSERT_TRUE(window->initialise());
    // initialise must have created the engine client through the hook above; an expired pointer
    // means it did not, or has already dropped it.
    ASSERT_FALSE(engineClient.expired());
    window->dialer().credentials() = {
        .userName = user, .password = password, .sipDomain = registrar};
}

void RealEngineWindowTest::Click(int controlId) {
    ClickControl(*window, controlId);
}

int RealEngineWindowTest::EngineSipPort() const {
    // Only the Linphone client type reports a SIP port; 0 when the dialer has dropped its client
    // or the client is of another type.
    const auto client = std::dynamic_pointer_cast<LinphoneRtcClient>(engineClient.lock());
    return client ? client->LocalSipPort() : 0;
}

int RealEngineWindowTest::ShownDurationSeconds() {
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("^Duration (\\d+):(\\d\\d):(\\d\\d)$"))
            .match(Text(ctl::kDurationLabel));
    if (!shown.hasMatch()) {
        return -1;
    }
    // Example: "Duration 1:02:03" gives (1 * 60 + 2) * 60 + 3 = 3723 seconds.
    return (shown.captured(1).toInt() * 60 + shown.captured(2).toInt()) * 60 +
           shown.captured(3).toInt();
}

bool RealEngineWindowTest::WaitFor(const std::function<bool()>& condition, int milliseconds) {
    return QTest::qWaitFor(condition, milliseconds);
}
