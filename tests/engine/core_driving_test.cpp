#include <gtest/gtest.h>

#include "engine/engine_harness.h"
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

}  // namespace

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
