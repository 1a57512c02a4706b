/*
 * Tests outgoing calls from the engine to a SIPp provider that first registers it: an answered
 * call that carries audio levels and is ended from here, a far-end hold then hang-up, cancelling a
 * ringing call, refusal of malformed addresses, and an incoming call arriving during a connected
 * one. The fixture starts the provider, then the engine, and registers profile 1004. Each test
 * then drives a session and compares the states the sink recorded with the expected list, and
 * several require the SIPp scenario to exit with 0.
 */
#include <gtest/gtest.h>

#include "engine/engine_harness.h"
#include "support/qt_printers.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"

using namespace std::chrono_literals;
using rtc::SessionState;

namespace {

// A provider on 127.0.0.1 that registers the dialer and takes its calls as `scenario` says;
// the provider's media goes to `media`.
class EngineOutgoingCall : public ::testing::Test {
  protected:
    // A failing ASSERT here returns only from this helper, not from the test that called it.
    void StartProvider(const QString& scenario) {
        SippOptions options = ProviderOptions(scenario, media);
        options.calls = 2;  // the registration and the call
        provider = std::make_unique<SippProcess>(options);
        // The provider starts first so that its address is known when the engine registers.
        ASSERT_TRUE(provider->Start()) << provider->Diagnostics();
        engine = std::make_unique<EngineHarness>();
        ASSERT_TRUE(engine->Started());
        profile = engine->Register("1004", "secret", provider->Address());
        ASSERT_TRUE(profile) << provider->Diagnostics();
    }

    // Searches the history of every session, so the state counts whichever session reached it, and
    // at whatever time.
    bool Reaches(SessionState state) {
        return WaitUntil([&] {
            const auto states = engine->Events().SessionStates();
            return std::find(states.begin(), states.end(), state) != states.end();
        });
    }

    QString Callee() const { return "sip:100@" + provider->Address(); }

    // Declared first, so it is destroyed last, after the engine and provider that send media to
    // it.
    RtpReceiver media;
    std::unique_ptr<SippProcess> provider;
    std::unique_ptr<EngineHarness> engine;  // stops before the provider does
    std::shared_ptr<rtc::Profile> profile;
};

}  // namespace

TEST_F(EngineOutgoingCall, AnsweredCallCarriesLevelsAndEndsWithByeFromHere) {
    StartProvider("provider_answers.xml");
    std::shared_ptr<rtc::Session> session;
    std::shared_ptr<rtc::Participant> participant;
    // Built by hand rather than through Call so the participant's reported URI can be checked.
    ASSERT_EQ(engine->Client().CreateSession(rtc::SessionType::PcToPc, {}, profile, 0, &session),
              rtc::kOk);
    ASSERT_EQ(session->AddParticipant(Callee(), {}, &participant), rtc::kOk);
    QString uri;
    ASSERT_EQ(participant->get_UserURI(&uri), rtc::kOk);
    EXPECT_EQ(uri, Callee());

    ASSERT_TRUE(Reaches(SessionState::Connected)) << provider->Diagnostics();
    // Without a sound card the engine still sends (silent) audio, and reports both levels.
    ASSERT_TRUE(WaitUntil([&] {
        // Counts level events by direction and waits until each direction has at least three.
        const auto& levels = engine->Events().intensities;
        auto count = [&](rtc::AudioDevice direction) {
            return std::count_if(levels.begin(), levels.end(),
                                 [&](const auto& entry) { return entry.direction == direction; });
        };
        return count(rtc::AudioDevice::Speaker) >= 3 && count(rtc::AudioDevice::Microphone) >= 3;
    }));
    EXPECT_GT(media.PacketCount(), 0);
    // Every reported level must lie on a scale fixed at 0 to 100.
    for (const auto& level : engine->Events().intensities) {
        EXPECT_EQ(level.minimum, 0);
        EXPECT_EQ(level.maximum, 100);
        EXPECT_GE(level.level, level.minimum);
        EXPECT_LE(level.level, level.maximum);
    }

    ASSERT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
    ASSERT_TRUE(Reaches(SessionState::Disconnected));
    // An outgoing call passes through InProgress, never Incoming.
    EXPECT_EQ(engine->Events().SessionStates(session),
              (std::vector{SessionState::InProgress, SessionState::Connected,
                           SessionState::Disconnected}));
    ASSERT_TRUE(provider->WaitForExit(30s));
    EXPECT_EQ(provider->ExitCode(), 0) << provider->Diagnostics();
    // Once the call has ended, a second Terminate is refused with kWrongState.
    EXPECT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kWrongState);
}

TEST_F(EngineOutgoingCall, FarEndHoldAndHangUpAreReported) {
    StartProvider("provider_holds_then_hangs_up.xml");
    auto session = engine->Call(profile, Callee());
    ASSERT_TRUE(session);

    // The scenario drives both the hold and the hang-up; the test only waits for the end.
    ASSERT_TRUE(Reaches(SessionState::Disconnected)) << provider->Diagnostics();
    EXPECT_EQ(engine->Events().SessionStates(session),
              (std::vector{SessionState::InProgress, SessionState::Connected, SessionState::Hold,
                           SessionState::Disconnected}));
    ASSERT_TRUE(provider->WaitForExit(30s));
    EXPECT_EQ(provider->ExitCode(), 0) << provider->Diagnostics();
}

TEST_F(EngineOutgoingCall, RingingCallIsCancelled) {
    StartProvider("provider_rings.xml");
    auto session = engine->Call(profile, Callee());
    ASSERT_TRUE(session);
    ASSERT_TRUE(Reaches(SessionState::InProgress)) << provider->Diagnostics();

    // Terminating before an answer must go out as a CANCEL, checked in the trace below.
    ASSERT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
    ASSERT_TRUE(Reaches(SessionState::Disconnected)) << provider->Diagnostics();
    EXPECT_EQ(engine->Events().SessionStates(session),
              (std::vector{SessionState::InProgress, SessionState::Disconnected}));
    ASSERT_TRUE(provider->WaitForExit(30s));
    EXPECT_EQ(provider->ExitCode(), 0) << provider->Diagnostics();
    EXPECT_TRUE(provider->Messages().contains("CANCEL sip:100@"));
}

TEST_F(EngineOutgoingCall, AddressesThatAreNotSipAddressesAreRefused) {
    StartProvider("provider_answers.xml");
    // Four inputs: empty, a bare number, a scheme with nothing after it, and one with a space and
    // a doubled @ before the provider's address.
    for (const QString& address : {QString(), QString("100"), QString("sip:"),
                                   QString("sip:1 00@@") + provider->Address()}) {
        std::shared_ptr<rtc::Session> session;
        std::shared_ptr<rtc::Participant> participant;
        ASSERT_EQ(
            engine->Client().CreateSession(rtc::SessionType::PcToPc, {}, profile, 0, &session),
            rtc::kOk);
        // Each address is refused, and the participant pointer stays null.
        EXPECT_EQ(session->AddParticipant(address, {}, &participant), rtc::kInvalidSipUrl)
            << address.toStdString();
        EXPECT_FALSE(participant);
    }
    // Sessions were created, yet a refused address leads to no session event at all.
    EXPECT_TRUE(engine->Events().sessions.empty());
}

TEST_F(EngineOutgoingCall, ASecondCallDuringACallIsReportedApart) {
    StartProvider("provider_answers.xml");
    auto first = engine->Call(profile, Callee());
    ASSERT_TRUE(first);
    ASSERT_TRUE(Reaches(SessionState::Connected)) << provider->Diagnostics();

    RtpReceiver callerMedia;
    // The same scenario as the busy case in the incoming tests, now aimed at an engine already in
    // a call.
    SippProcess caller(CallerOptions("caller_555_refused.xml", callerMedia, *engine));
    ASSERT_TRUE(caller.Start()) << caller.Diagnostics();
    ASSERT_TRUE(Reaches(SessionState::Incoming)) << caller.Diagnostics();
    auto second = engine->Events().FirstSessionIn(SessionState::Incoming);
    // The first call was never Incoming, so the session found here must be the caller's, a
    // distinct object.
    ASSERT_NE(second, first);

    ASSERT_EQ(second->Terminate(rtc::TerminateReason::Busy), rtc::kOk);
    ASSERT_TRUE(caller.WaitForExit(30s));
    EXPECT_EQ(caller.ExitCode(), 0) << caller.Diagnostics();
    ASSERT_TRUE(WaitUntil([&] {
        return engine->Events().SessionStates(second).back() == SessionState::Disconnected;
    }));
    rtc::SessionState firstState{};
    // Refusing the second call must leave the first still Connected.
    ASSERT_EQ(first->get_State(&firstState), rtc::kOk);
    EXPECT_EQ(firstState, SessionState::Connected);

    ASSERT_EQ(first->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
    ASSERT_TRUE(WaitUntil([&] {
        return engine->Events().SessionStates(first).back() == SessionState::Disconnected;
    }));
    // The first call's history shows no trace of the second.
    EXPECT_EQ(engine->Events().SessionStates(first),
              (std::vector{SessionState::InProgress, SessionState::Connected,
                           SessionState::Disconnected}));
    EXPECT_EQ(engine->Events().SessionStates(second),
              (std::vector{SessionState::Incoming, SessionState::Disconnected}));
}
