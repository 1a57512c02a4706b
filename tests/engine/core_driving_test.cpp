#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "engine/engine_harness.h"
#include "support/kamailio_proxy.h"
#include "support/qt_printers.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"

using namespace std::chrono_literals;
using rtc::RegistrationState;
using rtc::SessionState;

namespace {

// The engine works itself often while something is in flight or a call runs, and seldom when
// idle with SIP messages waking it; this is the line between the paces.
constexpr std::chrono::milliseconds kIdleAtLeast{500};

bool Idles(EngineHarness& engine) {
    return WaitUntil([&] { return engine.Engine().IterationPeriod() >= kIdleAtLeast; });
}

// When SIPp logged the first message that starts with `start`; invalid when it logged none.
QDateTime LoggedAt(const QString& messages, const QString& start) {
    static const QRegularExpression entry("-{47} (\\S+ [\\d:]+\\.\\d{3})\\d*\n[^\n]*\n\n" +
                                          QRegularExpression::escape(start));
    const auto match = entry.match(messages);
    return match.hasMatch() ? QDateTime::fromString(match.captured(1), "yyyy-MM-dd HH:mm:ss.zzz")
                            : QDateTime();
}

// A caller reaching the idle dialer through `proxy`: the dialer rings well within one idle
// period of the call's arrival, and refuses it as busy.
void ExpectRingsAtOnce(EngineHarness& engine, KamailioProxy& proxy) {
    RtpReceiver media;
    SippOptions callerOptions = ProviderOptions("caller_555_refused.xml", media);
    callerOptions.remote = proxy.UdpAddress();
    callerOptions.calls = 1;
    SippProcess caller(callerOptions);
    ASSERT_TRUE(caller.Start()) << caller.Diagnostics();
    ASSERT_TRUE(WaitUntil([&] { return !engine.Events().sessions.empty(); }))
        << caller.Diagnostics() << proxy.Diagnostics();
    auto session = engine.Events().FirstSessionIn(SessionState::Incoming);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->Terminate(rtc::TerminateReason::Busy), rtc::kOk);
    EXPECT_TRUE(caller.WaitForExit(30s)) << caller.Diagnostics();
    EXPECT_EQ(caller.ExitCode(), 0) << caller.Diagnostics() << proxy.Diagnostics();

    const QDateTime invited = LoggedAt(caller.Messages(), "INVITE ");
    const QDateTime ringing = LoggedAt(caller.Messages(), "SIP/2.0 180");
    EXPECT_TRUE(invited.isValid() && ringing.isValid()) << caller.Diagnostics();
    EXPECT_LT(invited.msecsTo(ringing), kIdleAtLeast.count() / 2) << caller.Diagnostics();
}

}  // namespace

// Over TCP and TLS the provider's requests come over the connection the registration keeps
// open: the idle engine watches it as it watches the UDP socket, and rings at once.
class EngineDrivingOverStream : public testing::TestWithParam<SipTransport> {};

TEST_P(EngineDrivingOverStream, AnIncomingCallWakesTheIdleEngineAtOnce) {
    KamailioProxy proxy(FreeLoopbackUdpPort());
    ASSERT_TRUE(proxy.Start()) << proxy.Diagnostics();
    const SipTransport transport = GetParam();
    EngineHarness engine({}, 20s, [&](EngineOptions& options) {
        options.transport = transport;
        options.trustedCertificates = proxy.TrustedCertificates();
    });
    ASSERT_TRUE(engine.Started());
    ASSERT_TRUE(engine.Register(
        "1004", "secret", transport == SipTransport::Tls ? proxy.TlsAddress() : proxy.TcpAddress()))
        << proxy.Diagnostics();
    ASSERT_TRUE(Idles(engine));
    EXPECT_TRUE(engine.Engine().WakesOnSipMessages());

    ExpectRingsAtOnce(engine, proxy);
    EXPECT_TRUE(Idles(engine));
}

// The provider's server closes the idle connection: the dialer registers again over a new one
// at once, and that one is watched in turn.
TEST(EngineDriving, WatchesTheConnectionMadeAnewWhenTheProviderClosesIt) {
    KamailioProxy proxy(FreeLoopbackUdpPort());
    proxy.CloseIdleConnectionsAfter(5s);
    ASSERT_TRUE(proxy.Start()) << proxy.Diagnostics();
    EngineHarness engine({}, 20s,
                         [](EngineOptions& options) { options.transport = SipTransport::Tcp; });
    ASSERT_TRUE(engine.Started());
    ASSERT_TRUE(engine.Register("1004", "secret", proxy.TcpAddress())) << proxy.Diagnostics();

    ASSERT_TRUE(WaitUntil([&] { return proxy.Log().count("REGISTER sip:") >= 2; }))
        << proxy.Diagnostics();
    // The new connection carries nothing until the call: the proxy keeps it five seconds.
    ASSERT_TRUE(Idles(engine));
    EXPECT_TRUE(engine.Engine().WakesOnSipMessages());
    ExpectRingsAtOnce(engine, proxy);
}

INSTANTIATE_TEST_SUITE_P(EngineDriving, EngineDrivingOverStream,
                         testing::Values(SipTransport::Tcp, SipTransport::Tls),
                         [](const auto& info) {
                             return info.param == SipTransport::Tls ? "Tls" : "Tcp";
                         });

TEST(EngineDriving, AnIdleRegisteredEngineStillRefreshesItsRegistration) {
    // The registrar grants three seconds at a time: the refresh falls due while nothing else
    // happens.
    SippProcess registrar(RegistrarOptions("1004", "secret", 3));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    EXPECT_TRUE(engine.Engine().WakesOnSipMessages());

    ASSERT_TRUE(engine.Register("1004", "secret", registrar.Address())) << registrar.Diagnostics();
    ASSERT_TRUE(Idles(engine));
    ASSERT_EQ(registrar.Messages().count("REGISTER sip:"), 2) << registrar.Diagnostics();

    ASSERT_TRUE(WaitUntil([&] { return registrar.Messages().count("REGISTER sip:") >= 3; }, 20s))
        << registrar.Diagnostics();
    EXPECT_TRUE(Idles(engine));
    EXPECT_EQ(engine.Events().RegistrationStates(),
              (std::vector{RegistrationState::Registering, RegistrationState::Registered}));
}

TEST(EngineDriving, AnIncomingCallWakesTheIdleEngineWhichIdlesAgainAfterIt) {
    RtpReceiver media;
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    ASSERT_TRUE(Idles(engine));
    SippProcess caller(CallerOptions("caller_555_hangs_up.xml", media, engine));
    ASSERT_TRUE(caller.Start()) << caller.Diagnostics();

    ASSERT_TRUE(WaitUntil([&] { return !engine.Events().sessions.empty(); }))
        << caller.Diagnostics();
    auto session = engine.Events().FirstSessionIn(SessionState::Incoming);
    ASSERT_TRUE(session);
    EXPECT_TRUE(engine.Engine().IsRinging());
    EXPECT_LT(engine.Engine().IterationPeriod(), kIdleAtLeast);
    ASSERT_EQ(session->Answer(), rtc::kOk);

    // Levels are sampled while the call runs.
    ASSERT_TRUE(WaitUntil([&] { return !engine.Events().intensities.empty(); }))
        << caller.Diagnostics();
    EXPECT_LT(engine.Engine().IterationPeriod(), kIdleAtLeast);
    ASSERT_TRUE(WaitUntil([&] {
        return engine.Events().SessionStates(session).back() == SessionState::Disconnected;
    })) << caller.Diagnostics();
    ASSERT_TRUE(caller.WaitForExit(30s));
    EXPECT_EQ(caller.ExitCode(), 0) << caller.Diagnostics();
    EXPECT_TRUE(Idles(engine));
}
