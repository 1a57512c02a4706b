#include <QTest>

#include "data/call_log.h"
#include "support/main_window_fixture.h"
#include "telephony/call_control.h"

namespace {

using rtc::SessionState;

class CallFlowTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        StartedWindow();
        window->state.credentials = {
            .userName = "alice", .password = "secret", .sipDomain = "sip.example.net"};
        Click(ctl::kRegisterButton);
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(rtc::RegistrationState::Registered, 200));
        platform.journal.Clear();
    }

    void Dial(const QString& number) {
        window->SetText(ctl::kNumberEdit, number);
        Click(ctl::kPickupButton);
    }

    void SessionEvent(SessionState state, std::shared_ptr<rtc::IRTCSession> session) {
        Deliver(rtc::EventType::SessionStateChange,
                std::make_shared<FakeSessionEvent>(state, std::move(session)));
    }

    std::shared_ptr<FakeSession> IncomingFrom(const QString& uri) {
        auto session = platform.rtc->NewSession();
        session->participants.push_back(std::make_shared<FakeParticipant>(uri));
        SessionEvent(SessionState::Incoming, session);
        return session;
    }

    QStringList Log(CallLog log) {
        QStringList numbers;
        for (const QString& entry : LoadCallLog(platform.dataDirectory.path(), log).lines) {
            numbers.append(CallRecordNumber(entry));
        }
        return numbers;
    }

    QStringList Boxes() { return platform.journal.Matching("box:"); }
    bool Flashing() { return window->IsTimerRunning(ctl::kFlashTimerId); }
    bool Counting() { return window->IsTimerRunning(ctl::kDurationTimerId); }
};

TEST_F(CallFlowTest, AnOutgoingCallRingsConnectsCountsAndEnds) {
    Dial("5551234");
    EXPECT_EQ(
        platform.journal.Matching("sound:"),
        QStringList({"sound:Dtmf-5.wav", "sound:Dtmf-5.wav", "sound:Dtmf-5.wav", "sound:Dtmf-1.wav",
                     "sound:Dtmf-2.wav", "sound:Dtmf-3.wav", "sound:Dtmf-4.wav"}));
    EXPECT_EQ(platform.journal.Matching("sleep:").size(), 7);
    EXPECT_EQ(platform.journal.Matching("rtc."),
              QStringList({"rtc.CreateSession(PcToPc,,last,0)",
                           "rtc.session1.AddParticipant(sip:5551234@sip.example.net,)"}));
    // The dialled record is written before the session exists.
    EXPECT_LT(platform.journal.IndexOf("sleep:100"),
              platform.journal.IndexOf("rtc.CreateSession(PcToPc,,last,0)"));
    EXPECT_EQ(Log(CallLog::Dialled), QStringList{"5551234"});
    EXPECT_EQ(window->state.lastDialled, "5551234");
    const auto session = platform.rtc->lastSession;

    SessionEvent(SessionState::InProgress, session);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Inprogress...");
    EXPECT_EQ(Text(ctl::kDurationLabel), "Duration 00:00:00");
    EXPECT_TRUE(platform.journal.Contains("sound:ring.wav"));
    EXPECT_EQ(window->state.callPhase, CallPhase::CallingOut);
    EXPECT_FALSE(window->Control(ctl::kRedialButton)->isEnabled());
    EXPECT_FALSE(window->Control(ctl::kLoginButton)->isEnabled());

    SessionEvent(SessionState::Connected, session);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Connected...");
    EXPECT_EQ(window->state.callPhase, CallPhase::Connected);
    EXPECT_TRUE(Counting());
    EXPECT_EQ(Text(ctl::kDurationLabel), "Duration 00:00:00");
    EXPECT_TRUE(WaitFor([&] { return window->state.durationSeconds == 2; }));
    EXPECT_EQ(Text(ctl::kDurationLabel), "Duration 00:00:01");

    platform.journal.Clear();
    Click(ctl::kHangupLoggedInButton);
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Terminate(Normal)"});
    EXPECT_EQ(platform.journal.Matching("sound:"), QStringList{"sound:Dtmf-1.wav"});

    SessionEvent(SessionState::Disconnected, session);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Call Disconnected...");
    EXPECT_TRUE(Text(ctl::kDurationLabel).isEmpty());
    EXPECT_FALSE(Counting());
    EXPECT_EQ(window->state.callPhase, CallPhase::Idle);
    EXPECT_TRUE(window->Control(ctl::kRedialButton)->isEnabled());
    EXPECT_TRUE(window->Control(ctl::kLoginButton)->isEnabled());
    EXPECT_EQ(platform.journal.Matching("http:").size(), 1);
    EXPECT_TRUE(Log(CallLog::Missed).isEmpty());
}

TEST_F(CallFlowTest, AnIncomingCallIsAnnouncedAnsweredAndRecorded) {
    window->state.minimisedByButton = true;
    const auto session = IncomingFrom("sip:555@127.0.0.1:5070");
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Incoming...555");
    EXPECT_EQ(window->state.callerNumber, "555");
    EXPECT_EQ(window->state.callPhase, CallPhase::RingingIn);
    EXPECT_FALSE(window->state.minimisedByButton);
    EXPECT_TRUE(Flashing());

    window->SetText(ctl::kNumberEdit, "typed");
    Click(ctl::kPickupButton);
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Answer()"});
    EXPECT_EQ(Text(ctl::kNumberEdit), "typed");
    EXPECT_TRUE(platform.journal.Matching("sound:").isEmpty());

    SessionEvent(SessionState::Answering, session);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Answering...");
    EXPECT_EQ(window->state.callPhase, CallPhase::Answering);
    EXPECT_FALSE(Flashing());
    EXPECT_EQ(Log(CallLog::Received), QStringList{"555"});
    SessionEvent(SessionState::Connected, session);
    EXPECT_EQ(window->state.callPhase, CallPhase::Connected);
    Click(ctl::kPickupButton);  // connected: nothing more
    EXPECT_EQ(platform.journal.Matching("rtc.session1.Answer()").size(), 1);
    SessionEvent(SessionState::Disconnected, session);
    EXPECT_TRUE(Log(CallLog::Missed).isEmpty());
    EXPECT_TRUE(window->state.answeredSinceHistory);
}

TEST_F(CallFlowTest, RefusingAWaitingCallSendsBusyAndRecordsItAsReceived) {
    const auto session = IncomingFrom("sip:555@host");
    Click(ctl::kHangupLoggedInButton);
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Terminate(Busy)"});
    EXPECT_FALSE(Flashing());
    EXPECT_EQ(Log(CallLog::Received), QStringList{"555"});
    EXPECT_TRUE(window->state.refusedByUser);
    EXPECT_TRUE(window->state.refusedSinceHistory);
    SessionEvent(SessionState::Disconnected, session);
    EXPECT_TRUE(Log(CallLog::Missed).isEmpty());
    EXPECT_EQ(window->state.callPhase, CallPhase::Idle);
}

TEST_F(CallFlowTest, HangupWhileTheAnswerIsUnderWayRefusesTheCallAndRecordsItAgain) {
    const auto session = IncomingFrom("sip:555@host");
    Click(ctl::kPickupButton);
    SessionEvent(SessionState::Answering, session);
    platform.journal.Clear();
    Click(ctl::kHangupLoggedInButton);
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Terminate(Busy)"});
    EXPECT_EQ(Log(CallLog::Received), QStringList({"555", "555"}));
}

TEST_F(CallFlowTest, AnAbandonedCallIsMissedOnceAndTheWindowKeepsFlashing) {
    const auto session = IncomingFrom("sip:555@host");
    SessionEvent(SessionState::Disconnected, session);
    EXPECT_EQ(Log(CallLog::Missed), QStringList{"555"});
    EXPECT_TRUE(Flashing());
    EXPECT_TRUE(window->state.unansweredIncoming);

    // A later call's end does not log the same caller as missed again.
    Dial("123");
    SessionEvent(SessionState::InProgress, platform.rtc->lastSession);
    SessionEvent(SessionState::Disconnected, platform.rtc->lastSession);
    EXPECT_EQ(Log(CallLog::Missed), QStringList{"555"});
    EXPECT_TRUE(window->state.unansweredIncoming);
}

TEST_F(CallFlowTest, ASecondCallerDuringACallIsNotAnnouncedAndItsEndDoesNotEndThisCall) {
    Dial("123");
    const auto first = platform.rtc->lastSession;
    SessionEvent(SessionState::InProgress, first);
    SessionEvent(SessionState::Connected, first);
    const auto second = IncomingFrom("sip:777@host");
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Connected...");
    EXPECT_EQ(window->state.callPhase, CallPhase::Connected);
    EXPECT_FALSE(Flashing());
    SessionEvent(SessionState::Disconnected, second);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Connected...");
    EXPECT_EQ(window->state.callPhase, CallPhase::Connected);
    EXPECT_TRUE(Counting());
    EXPECT_TRUE(Log(CallLog::Missed).isEmpty());
    Click(ctl::kHangupLoggedInButton);
    EXPECT_TRUE(platform.journal.Contains("rtc.session1.Terminate(Normal)"));
}

TEST_F(CallFlowTest, ACallerWithoutAtInTheAddressShowsNoNumberAndIsNotRecordedOnAnswer) {
    const auto session = IncomingFrom("sip:anonymous");
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Incoming...");
    SessionEvent(SessionState::Answering, session);
    EXPECT_TRUE(Log(CallLog::Received).isEmpty());
}

TEST_F(CallFlowTest, AFailedCallerLookupStillLetsTheCallBeAnswered) {
    auto session = platform.rtc->NewSession();
    SessionEvent(SessionState::Incoming, session);
    EXPECT_EQ(Boxes(), QStringList{"box:get participant failed"});
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Incoming...");
    EXPECT_TRUE(Flashing());
    Click(ctl::kPickupButton);
    EXPECT_TRUE(platform.journal.Contains("rtc.session1.Answer()"));

    auto broken = platform.rtc->NewSession();
    broken->enumerateResult = rtc::kFail;
    SessionEvent(SessionState::Disconnected, session);
    platform.journal.Clear();
    SessionEvent(SessionState::Incoming, broken);
    EXPECT_EQ(Boxes(), QStringList{"box:enumerate participant failed"});
}

struct PickupRefusal {
    bool registered;
    QString number;
    QString message;
    int tones;
};

class PickupRefusalTest : public CallFlowTest,
                          public ::testing::WithParamInterface<PickupRefusal> {};

TEST_P(PickupRefusalTest, SaysWhyNoCallIsPlacedAndWritesNoRecord) {
    window->state.isRegistered = GetParam().registered;
    Dial(GetParam().number);
    EXPECT_EQ(Boxes(), QStringList{"box:" + GetParam().message});
    EXPECT_EQ(platform.journal.Matching("sleep:").size(), GetParam().tones);
    EXPECT_TRUE(platform.journal.Matching("rtc.").isEmpty());
    EXPECT_TRUE(Log(CallLog::Dialled).isEmpty());
    EXPECT_TRUE(window->state.lastDialled.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PickupRefusalTest,
                         ::testing::Values(PickupRefusal{false, "", "You are not registered", 0},
                                           PickupRefusal{false, "123", "You are not registered", 0},
                                           PickupRefusal{true, "", "Enter number to call", 0},
                                           PickupRefusal{true, QString(128, '1'),
                                                         "Sip url too long.", 128}));

TEST_F(CallFlowTest, ANumberOf127CharactersIsDialledWhole) {
    const QString number(127, '7');
    Dial(number);
    EXPECT_TRUE(platform.journal.Contains("rtc.session1.AddParticipant(sip:" + number +
                                          "@sip.example.net,)"));
    EXPECT_EQ(window->state.lastDialled, number);
}

TEST_F(CallFlowTest, AFailedSessionStillLeavesTheDialledRecordAndRedialTriesAgain) {
    platform.rtc->results["CreateSession"] = rtc::kFail;
    Dial("12#");
    EXPECT_EQ(Boxes(), QStringList{"box:New sesion creation failed. :-("});
    EXPECT_EQ(Log(CallLog::Dialled), QStringList{"12#"});
    EXPECT_EQ(window->state.lastDialled, "12#");

    platform.rtc->results.remove("CreateSession");
    platform.rtc->results["AddParticipant"] = rtc::kFail;
    window->SetText(ctl::kNumberEdit, "");
    Click(ctl::kRedialButton);
    EXPECT_EQ(Text(ctl::kNumberEdit), "12#");
    EXPECT_TRUE(
        platform.journal.Contains("rtc.session1.AddParticipant(sip:12%23@sip.example.net,)"));
    EXPECT_EQ(Boxes().last(), "box:Participant couldn't be add to session");
    EXPECT_EQ(window->state.currentSession, platform.rtc->lastSession);
}

TEST_F(CallFlowTest, RedialBeforeAnyCallAndHangupWithoutACallDoNothingButClick) {
    Click(ctl::kRedialButton);
    Click(ctl::kHangupButton);
    EXPECT_TRUE(platform.journal.Matching("rtc.").isEmpty());
    EXPECT_EQ(platform.journal.Matching("sound:"), QStringList{"sound:Dtmf-1.wav"});
}

TEST_F(CallFlowTest, LoggingOffDuringACallHangsUpFirst) {
    Dial("123");
    SessionEvent(SessionState::InProgress, platform.rtc->lastSession);
    platform.journal.Clear();
    Click(ctl::kLogoffButton);
    EXPECT_EQ(platform.journal.Matching("rtc."),
              QStringList({"rtc.session1.Terminate(Normal)", "rtc.QueryProvisioning()",
                           "rtc.DisableProfile(last)"}));
}

}  // namespace
