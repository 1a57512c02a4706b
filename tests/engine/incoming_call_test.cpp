/*
 * Parameterised tests in which a SIPp caller, 555, rings the engine and each case sets the
 * dialer's response: answer, refuse as busy, or do nothing until the caller gives up. Each test
 * finds the incoming session through the sink, checks the caller's URI and the engine's ringing
 * flag, responds, then waits for that session to be Disconnected. It then compares every recorded
 * session state with the case's list and requires the SIPp scenario to exit with 0.
 */
#include <gtest/gtest.h>

#include "engine/engine_harness.h"
#include "support/qt_printers.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"

using namespace std::chrono_literals;
using rtc::SessionState;

namespace {

// None means the test sends nothing, and the scenario itself ends the call.
enum class Response { Answer, RefuseBusy, None };

struct IncomingCase {
    const char* name;
    const char* scenario;  // what the caller 555 does
    Response response;     // what the dialer does while the call waits
    std::vector<SessionState> states;
};

// Makes gtest name a failing case by its name rather than by its bytes.
void PrintTo(const IncomingCase& entry, std::ostream* out) {
    *out << entry.name;
}

// Asks the session's participant enumerator for one entry and returns its URI; an empty string
// when any of the three calls fails.
QString ParticipantUri(const std::shared_ptr<rtc::Session>& session) {
    std::shared_ptr<rtc::ParticipantList> participants;
    std::shared_ptr<rtc::Participant> participant;
    unsigned long fetched = 0;
    QString uri;
    if (session->get_EnumerateParticipants(&participants) != rtc::kOk ||
        participants->Next(1, &participant, &fetched) != rtc::kOk ||
        participant->get_UserURI(&uri) != rtc::kOk) {
        return {};
    }
    return uri;
}

}  // namespace

class EngineIncomingCall : public ::testing::TestWithParam<IncomingCase> {};

TEST_P(EngineIncomingCall, RingsNamesTheCallerAndEndsOnce) {
    const IncomingCase& expected = GetParam();
    RtpReceiver media;
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    SippProcess caller(CallerOptions(expected.scenario, media, engine));
    ASSERT_TRUE(caller.Start()) << caller.Diagnostics();

    // Waits only for the first session event, which is expected to be the Incoming one looked up
    // next.
    ASSERT_TRUE(WaitUntil([&] { return !engine.Events().sessions.empty(); }))
        << caller.Diagnostics();
    auto session = engine.Events().FirstSessionIn(SessionState::Incoming);
    ASSERT_TRUE(session);
    EXPECT_TRUE(ParticipantUri(session).startsWith("sip:555@127.0.0.1"))
        << ParticipantUri(session).toStdString();
    if (expected.response == Response::Answer) {
        // Ringing is checked while the call waits, and checked again to be off once the call has
        // ended.
        EXPECT_TRUE(engine.Engine().IsRinging());
        EXPECT_EQ(session->Answer(), rtc::kOk);
    } else if (expected.response == Response::RefuseBusy) {
        EXPECT_TRUE(engine.Engine().IsRinging());
        EXPECT_EQ(session->Terminate(rtc::TerminateReason::Busy), rtc::kOk);
    }

    ASSERT_TRUE(WaitUntil([&] {
        // The session's list holds at least the Incoming entry found above, so back() is never
        // called on an empty list.
        return engine.Events().SessionStates(session).back() == SessionState::Disconnected;
    })) << caller.Diagnostics();
    // No session is passed, so the states of every session count, and any extra session's events
    // would fail the comparison.
    EXPECT_EQ(engine.Events().SessionStates(), expected.states);
    EXPECT_FALSE(engine.Engine().IsRinging());
    ASSERT_TRUE(caller.WaitForExit(30s));
    EXPECT_EQ(caller.ExitCode(), 0) << caller.Diagnostics();
}

INSTANTIATE_TEST_SUITE_P(
    Callers, EngineIncomingCall,
    ::testing::Values(IncomingCase{"AnsweredThenCallerHangsUp",
                                   "caller_555_hangs_up.xml",
                                   Response::Answer,
                                   {SessionState::Incoming, SessionState::Answering,
                                    SessionState::Connected, SessionState::Disconnected}},
                      // The scenario fails unless the refusal is 486 Busy Here.
                      IncomingCase{"RefusedAsBusy",
                                   "caller_555_refused.xml",
                                   Response::RefuseBusy,
                                   {SessionState::Incoming, SessionState::Disconnected}},
                      IncomingCase{"CallerGivesUp",
                                   "caller_555_gives_up.xml",
                                   Response::None,
                                   {SessionState::Incoming, SessionState::Disconnected}}),
    [](const auto& info) { return std::string(info.param.name); });
