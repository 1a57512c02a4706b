#include <QElapsedTimer>
#include <chrono>

#include "hostile/hostile_sip.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kRetryInterval = 2s;
constexpr auto kMediaTimeout = 3s;
// A lost registration is noticed when a refresh goes unanswered: after the SIP transaction's
// own time-out of 32 seconds.
constexpr int kLossNoticedWithinMs = 60000;
// The machines running the tests are shared and at times slow: what must happen "at once" is
// given this much more.
constexpr int kSlackMs = 5000;

// The window on an engine with short recovery timers, against a provider that grants
// registrations of a few seconds (so that the dialer soon sends a refresh) and echoes the
// call's media (so that a call lives exactly as long as the provider does).
class Recovery : public HostileSipTest {
  protected:
    Recovery()
        : HostileSipTest([](EngineOptions& options) {
              options.registrationRetryInterval = kRetryInterval;
              options.mediaTimeout = kMediaTimeout;
          }) {}

    static SippOptions Provider(quint16 port = 0) {
        const quint16 mediaPort = FreeLoopbackUdpPort();
        SippOptions options = Scenario("hostile/provider_brief_registrations.xml");
        options.keys = {{"expires", "2"}, {"rtp_port", QString::number(mediaPort)}};
        options.extraArguments = {"-rtp_echo", "-mp", QString::number(mediaPort)};
        options.port = port;
        return options;
    }
};

TEST_F(Recovery, WhenTheRegistrarComesBackTheDialerRegistersAgainByItself) {
    auto registrar = std::make_unique<SippProcess>(Provider());
    ASSERT_TRUE(registrar->Start()) << registrar->Diagnostics();
    RegisterAt(*registrar);
    const quint16 port = registrar->Port();

    registrar->Stop();
    ASSERT_TRUE(
        WaitFor([&] { return Text(ctl::kStatusLabel) == "Registering..."; }, kLossNoticedWithinMs))
        << Text(ctl::kStatusLabel).toStdString();
    EXPECT_TRUE(platform.journal.Matching("box:").isEmpty())
        << platform.journal.Entries().join('\n').toStdString();

    registrar = std::make_unique<SippProcess>(Provider(port));
    ASSERT_TRUE(registrar->Start()) << registrar->Diagnostics();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Ready to call..."; }))
        << Text(ctl::kStatusLabel).toStdString() << registrar->Diagnostics();
    EXPECT_LT(clock.elapsed(), std::chrono::milliseconds(kRetryInterval).count() + kSlackMs);
    EXPECT_TRUE(window->dialer().registered());
    EXPECT_TRUE(window->Control(ctl::kLogoffButton)->isVisible());
    EXPECT_FALSE(window->Control(ctl::kLoginButton)->isVisible());
    EXPECT_TRUE(WaitFor([&] { return Text(ctl::kBalanceLabel) == "Balance:12.50 USD"; }))
        << Text(ctl::kBalanceLabel).toStdString();

    PlaceAndEndACall(*registrar);
}

TEST_F(Recovery, ACallWhoseFarEndVanishesEndsByItselfAndTheNextCallGoesThrough) {
    auto provider = std::make_unique<SippProcess>(Provider());
    ASSERT_TRUE(provider->Start()) << provider->Diagnostics();
    RegisterAt(*provider);
    window->SetText(ctl::kNumberEdit, "5551234");
    Click(ctl::kPickupButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Connected..."; }))
        << Text(ctl::kCallStatusLabel).toStdString() << provider->Diagnostics();
    // While media flows the call outlives the media time-out.
    ASSERT_TRUE(WaitFor([&] { return ShownDurationSeconds() > kMediaTimeout.count(); }))
        << Text(ctl::kCallStatusLabel).toStdString();
    ASSERT_EQ(Text(ctl::kCallStatusLabel), "Connected...") << provider->Diagnostics();
    const quint16 port = provider->Port();

    provider->Stop();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; },
                        kLossNoticedWithinMs))
        << Text(ctl::kCallStatusLabel).toStdString();
    EXPECT_LT(clock.elapsed(), std::chrono::milliseconds(kMediaTimeout).count() + kSlackMs);
    ExpectNoCallInProgress();
    EXPECT_TRUE(platform.journal.Matching("box:").isEmpty())
        << platform.journal.Entries().join('\n').toStdString();

    provider = std::make_unique<SippProcess>(Provider(port));
    ASSERT_TRUE(provider->Start()) << provider->Diagnostics();
    PlaceAndEndACall(*provider);
}

}  // namespace
