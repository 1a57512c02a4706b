/*
 * Drives the dialer's main window through whole calls against a fake platform whose journal
 * records each engine call, sound, message box and HTTP request as a string. Every test starts
 * from SetUp's registered state with an empty journal. It then clicks controls and delivers
 * session events in the order the engine would report them, checking the status label, the
 * dialer's phase, the call logs and the journal in between. Parameterised suites cover how
 * ringback stops, how a second caller is refused in each phase of a first call, why a pickup
 * places no call, and which buttons stop a number being dialled.
 */
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include "support/dialer_window_fixture.h"
#include "ui/main_layout.h"

namespace {

using rtc::SessionState;

// Each test begins with the window started, credentials set and registration reported as succeeded
// with code 200, so calls can be placed at once.
class CallFlowTest : public DialerWindowFixture {
  protected:
    void SetUp() override {
        StartedWindow();
        TheDialer().credentials() = {
            .userName = "alice", .password = "secret", .sipDomain = "sip.example.net"};
        Click(ctl::kRegisterButton);
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(rtc::RegistrationState::Registered, 200));
        // Cleared last so the register click and registration leave no entries in any test's
        // Matching or Entries checks.
        platform.journal.Clear();
    }

    // Redial with an empty number box: the number it brings back (and calls), if any.
    QString Redialled() {
        // Emptied first so the text read back can only be what redial put there; an empty result
        // means redial brought nothing back.
        window->SetText(ctl::kNumberEdit, "");
        Click(ctl::kRedialButton);
        // Waits for the redialled number's tones to end, so any call it places is already in the
        // journal when the caller looks.
        EXPECT_TRUE(WaitFor([this] { return !Dialling(); }));
        return Text(ctl::kNumberEdit);
    }

    // Every message box shown since the journal was last cleared, each as a "box:" entry holding
    // its text.
    QStringList Boxes() { return platform.journal.Matching("box:"); }
};

TEST_F(CallFlowTest, AnOutgoingCallRingsConnectsCountsAndEnds) {
    // Started before Dial, so the elapsed time covers all the number's tones as well as the setup
    // of the call.
    QElapsedTimer sincePickup;
    sincePickup.start();
    Dial("5551234");
    // A tone every 100 ms, and the call once the last one has had its 100 ms.
    EXPECT_GE(sincePickup.elapsed(), 7 * 100);
    // One tone per digit of "5551234" in order, seven in all, which is where the 7 * 100 ms above
    // comes from.
    EXPECT_EQ(
        platform.journal.Matching("sound:"),
        QStringList({"sound:Dtmf-5.wav", "sound:Dtmf-5.wav", "sound:Dtmf-5.wav", "sound:Dtmf-1.wav",
                     "sound:Dtmf-2.wav", "sound:Dtmf-3.wav", "sound:Dtmf-4.wav"}));
    // Exactly two engine calls: a session is created, then the number joined to the registration's
    // SIP domain is added as its participant.
    EXPECT_EQ(platform.journal.Matching("rtc."),
              QStringList({"rtc.CreateSession(PcToPc,,last,0)",
                           "rtc.session1.AddParticipant(sip:5551234@sip.example.net,)"}));
    // The number's tones play out before the session is made.
    EXPECT_LT(platform.journal.IndexOf("sound:Dtmf-4.wav"),
              platform.journal.IndexOf("rtc.CreateSession(PcToPc,,last,0)"));
    // The dialled log holds the number as soon as the call is placed, before the engine reports
    // any state for it.
    EXPECT_EQ(Log(CallLog::Dialled), QStringList{"5551234"});
    // Kept so the later events name the same session the dialer created.
    const auto session = platform.rtc->lastSession;

    // InProgress shows the status, resets the duration to zero, plays ringback and disables redial
    // and login for as long as the call lasts.
    SessionEvent(SessionState::InProgress, session);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Inprogress...");
    EXPECT_EQ(Text(ctl::kDurationLabel), "Duration 00:00:00");
    EXPECT_TRUE(platform.journal.Contains("sound:ring.wav"));
    EXPECT_EQ(TheDialer().phase(), CallPhase::CallingOut);
    EXPECT_FALSE(window->Control(ctl::kRedialButton)->isEnabled());
    EXPECT_FALSE(window->Control(ctl::kLoginButton)->isEnabled());

    // Connected starts the duration counter from 00:00:00; WaitFor then sees it tick to 00:00:01.
    SessionEvent(SessionState::Connected, session);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Connected...");
    EXPECT_EQ(TheDialer().phase(), CallPhase::Connected);
    EXPECT_TRUE(Counting());
    EXPECT_EQ(Text(ctl::kDurationLabel), "Duration 00:00:00");
    EXPECT_TRUE(WaitFor([&] { return Text(ctl::kDurationLabel) == "Duration 00:00:01"; }));

    // Cleared so only hang-up's own entries are checked below.
    platform.journal.Clear();
    Click(ctl::kHangupLoggedInButton);
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Terminate(Normal)"});
    // A single Dtmf-1 tone is the only sound the hang-up click gives.
    EXPECT_EQ(platform.journal.Matching("sound:"), QStringList{"sound:Dtmf-1.wav"});

    // The disconnect clears the duration, stops the counter, returns to Idle and enables redial
    // and login again.
    SessionEvent(SessionState::Disconnected, session);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Call Disconnected...");
    EXPECT_TRUE(Text(ctl::kDurationLabel).isEmpty());
    EXPECT_FALSE(Counting());
    EXPECT_EQ(TheDialer().phase(), CallPhase::Idle);
    EXPECT_TRUE(window->Control(ctl::kRedialButton)->isEnabled());
    EXPECT_TRUE(window->Control(ctl::kLoginButton)->isEnabled());
    // One HTTP request in all since the journal was cleared at hang-up, made by the hang-up or the
    // disconnect.
    EXPECT_EQ(platform.journal.Matching("http:").size(), 1);
    // A call the user placed and ended is never logged as missed.
    EXPECT_TRUE(Log(CallLog::Missed).isEmpty());
    // With the number box empty, redial brings back the last number dialled.
    EXPECT_EQ(Redialled(), "5551234");
}

// The far end answers, refuses, or the call is cancelled while it rings there.
TEST_F(CallFlowTest, ACallTheFarEndWouldNotEncryptEndsWithAMessage) {
    Dial("5551234");
    const auto session = platform.rtc->lastSession;
    SessionEvent(SessionState::InProgress, session);
    // Delivered by hand because this disconnect carries more than state and session: a true flag
    // and the engine's not-encrypted status code.
    Deliver(rtc::EventType::SessionStateChange,
            std::make_shared<FakeSessionEvent>(SessionState::Disconnected, session, true,
                                               rtc::kMediaNotEncrypted));
    // That status code replaces the usual "Call Disconnected..." text, and the window is ready for
    // another call.
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "The call could not be encrypted");
    EXPECT_EQ(TheDialer().phase(), CallPhase::Idle);
    EXPECT_TRUE(window->Control(ctl::kRedialButton)->isEnabled());
}

// Parameterised on the state the engine reports after InProgress.
class RingbackTest : public CallFlowTest, public ::testing::WithParamInterface<SessionState> {};

TEST_P(RingbackTest, StopsWhenTheRingingCallIsAnsweredRefusedOrEnds) {
    Dial("123");
    platform.journal.Clear();
    SessionEvent(SessionState::InProgress, platform.rtc->lastSession);
    // Matching "sound" without the colon, so that "sound-stop:" entries are caught as well.
    EXPECT_EQ(platform.journal.Matching("sound"), QStringList{"sound:ring.wav"});
    SessionEvent(GetParam(), platform.rtc->lastSession);
    // Ringback starts on InProgress and stops once the call is answered or ends.
    EXPECT_EQ(platform.journal.Matching("sound"),
              QStringList({"sound:ring.wav", "sound-stop:ring.wav"}));
}

// Each case is named after its state through rtc::Name.
INSTANTIATE_TEST_SUITE_P(FarEnd, RingbackTest,
                         ::testing::Values(SessionState::Connected, SessionState::Disconnected),
                         [](const auto& info) { return rtc::Name(info.param).toStdString(); });

TEST_F(CallFlowTest, AnIncomingCallIsAnnouncedAnsweredAndRecorded) {
    // Minimised first, to show that a waiting call brings the window back.
    Click(ctl::kMinimiseButton);
    ASSERT_TRUE(window->isMinimized());
    const auto session = IncomingFrom("sip:555@127.0.0.1:5070");
    // The status shows the caller's number, the part of the address between "sip:" and "@".
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Incoming...555");
    EXPECT_EQ(TheDialer().phase(), CallPhase::RingingIn);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(Flashing());

    // Something typed into the number box, to show that answering leaves it alone.
    window->SetText(ctl::kNumberEdit, "typed");
    Click(ctl::kPickupButton);
    // Pickup on a waiting call answers it, with no tone and no change to the number box.
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Answer()"});
    EXPECT_EQ(Text(ctl::kNumberEdit), "typed");
    EXPECT_TRUE(platform.journal.Matching("sound:").isEmpty());

    // Answering stops the flashing and is when the caller goes into the received log.
    SessionEvent(SessionState::Answering, session);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Answering...");
    EXPECT_EQ(TheDialer().phase(), CallPhase::Answering);
    EXPECT_FALSE(Flashing());
    EXPECT_EQ(Log(CallLog::Received), QStringList{"555"});
    SessionEvent(SessionState::Connected, session);
    EXPECT_EQ(TheDialer().phase(), CallPhase::Connected);
    Click(ctl::kPickupButton);  // connected: nothing more
    // The pickup after connecting sent no second Answer.
    EXPECT_EQ(platform.journal.Matching("rtc.session1.Answer()").size(), 1);
    SessionEvent(SessionState::Disconnected, session);
    EXPECT_TRUE(Log(CallLog::Missed).isEmpty());
    // The last call was received, so the history opens on the received calls.
    EXPECT_EQ(HistoryOpensOn(), CallLog::Received);
}

TEST_F(CallFlowTest, RefusingAWaitingCallSendsBusyAndRecordsItAsReceived) {
    const auto session = IncomingFrom("sip:555@host");
    Click(ctl::kHangupLoggedInButton);
    // Hang-up on a waiting call refuses it as busy and stops the flashing, yet logs the caller as
    // received.
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Terminate(Busy)"});
    EXPECT_FALSE(Flashing());
    EXPECT_EQ(Log(CallLog::Received), QStringList{"555"});
    SessionEvent(SessionState::Disconnected, session);
    EXPECT_TRUE(Log(CallLog::Missed).isEmpty());
    EXPECT_EQ(TheDialer().phase(), CallPhase::Idle);
    EXPECT_EQ(HistoryOpensOn(), CallLog::Received);
    // A second opening with no new call falls back to the dialled calls.
    EXPECT_EQ(HistoryOpensOn(), CallLog::Dialled) << "a refused call is not a missed one";
}

TEST_F(CallFlowTest, HangupWhileTheAnswerIsUnderWayRefusesTheCallAndRecordsItAgain) {
    const auto session = IncomingFrom("sip:555@host");
    Click(ctl::kPickupButton);
    SessionEvent(SessionState::Answering, session);
    platform.journal.Clear();
    Click(ctl::kHangupLoggedInButton);
    // Hanging up after Answering also refuses with Busy rather than Normal.
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Terminate(Busy)"});
    // The caller is logged once on Answering and again on refusal, so the received log holds 555
    // twice.
    EXPECT_EQ(Log(CallLog::Received), QStringList({"555", "555"}));
}

TEST_F(CallFlowTest, AnAbandonedCallIsMissedOnceAndTheWindowKeepsFlashing) {
    const auto session = IncomingFrom("sip:555@host");
    // A caller who gives up while ringing is logged as missed, and the window keeps flashing until
    // the user sees it.
    SessionEvent(SessionState::Disconnected, session);
    EXPECT_EQ(Log(CallLog::Missed), QStringList{"555"});
    EXPECT_TRUE(Flashing());

    // A later call's end does not log the same caller as missed again, and the history still
    // opens on the missed calls.
    Dial("123");
    SessionEvent(SessionState::InProgress, platform.rtc->lastSession);
    SessionEvent(SessionState::Disconnected, platform.rtc->lastSession);
    EXPECT_EQ(Log(CallLog::Missed), QStringList{"555"});
    EXPECT_EQ(HistoryOpensOn(), CallLog::Missed);
}

// The handset's title area as the window draws it just now, and the screen below it.
QImage TitleArea(QWidget& window) {
    // Converted to RGB32 so every pixel carries a full alpha byte and the XOR test below only has
    // the colour bits to compare.
    return window.grab(kTitleArea).toImage().convertToFormat(QImage::Format_RGB32);
}
QImage BelowTheTitle(QWidget& window) {
    // A strip 150 pixels high, right under the title and as wide as the window, only ever compared
    // with an earlier grab of itself.
    return window.grab(QRect(0, kTitleArea.bottom() + 1, kDialerWindowWidth, 150)).toImage();
}

// Every pixel of the title, its rounded corners left aside, drawn in its inverse colour.
bool TurnedOver(const QImage& shown, const QImage& plain) {
    // Returns false at the first pixel that is not the inverse of the plain title; shown must be
    // at least as large as plain.
    const int corner = kTitleAreaCornerRadius;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            // Only the two top corners are skipped, as squares with the radius as their side; for
            // a radius r, rows 0 to r-1 skip x below r and x from width-r on.
            const bool inCorner = y < corner && (x < corner || x >= plain.width() - corner);
            // XOR with 0x00FFFFFF flips red, green and blue and keeps the alpha byte, so an
            // inverted RGB32 pixel still has alpha 0xFF.
            if (!inCorner && shown.pixel(x, y) != (plain.pixel(x, y) ^ 0x00FFFFFFu)) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(CallFlowTest, AWaitingCallTurnsTheTitleOverOnEveryFlashAndRefusingItLeavesItPlain) {
    IncomingFrom("sip:555@host");
    ASSERT_TRUE(Flashing());
    // Drawn before the first tick.
    const QImage plain = TitleArea(*window);
    const QImage below = BelowTheTitle(*window);

    // Waits for a flash to invert the title, checks that nothing below it changed, then waits for
    // it plain and inverted again to show it keeps alternating.
    ASSERT_TRUE(WaitFor([&] { return TurnedOver(TitleArea(*window), plain); }));
    EXPECT_EQ(BelowTheTitle(*window), below);
    ASSERT_TRUE(WaitFor([&] { return TitleArea(*window) == plain; }));
    ASSERT_TRUE(WaitFor([&] { return TurnedOver(TitleArea(*window), plain); }));

    // Refusing the call stops the flashing and leaves the title plain, whichever way it was drawn
    // when the button was clicked.
    Click(ctl::kHangupLoggedInButton);
    EXPECT_FALSE(Flashing());
    EXPECT_EQ(TitleArea(*window), plain);
}

// How far the first call had come when a second caller arrives, and what shows that the window
// still follows the first call afterwards.
struct CallUnderWay {
    // The phase FirstCallIn brings the first call to, and the phase the dialer must still be in
    // after the second caller.
    CallPhase phase;
    // The status label text, unchanged by the second caller.
    QString status;
    // Whether the window flashes, as it did before the second caller arrived.
    bool flashing;
    int button;  // still reaches the first call
    // The journal entry that button must produce for session1.
    QString firstCallReached;
    // The whole missed log once the first call has ended.
    QStringList missedOnceTheFirstEnds;
};

// gtest prints this parameter as its phase's name.
void PrintTo(const CallUnderWay& call, std::ostream* out) {
    *out << Name(call.phase).toStdString();
}

class SecondCallerTest : public CallFlowTest, public ::testing::WithParamInterface<CallUnderWay> {
  protected:
    // A call from 555 or to 123, brought to `phase` as the engine would report it.
    std::shared_ptr<FakeSession> FirstCallIn(CallPhase phase) {
        // Waiting and answering calls come from 555; pickup and an Answering event take the call
        // from ringing to answering.
        if (phase == CallPhase::RingingIn || phase == CallPhase::Answering) {
            const auto session = IncomingFrom("sip:555@host");
            if (phase == CallPhase::Answering) {
                Click(ctl::kPickupButton);
                SessionEvent(SessionState::Answering, session);
            }
            return session;
        }
        // Any other phase is an outgoing call to 123 reported in progress, and connected as well
        // when that phase is asked for.
        Dial("123");
        const auto session = platform.rtc->lastSession;
        SessionEvent(SessionState::InProgress, session);
        if (phase == CallPhase::Connected) {
            SessionEvent(SessionState::Connected, session);
        }
        return session;
    }
};

TEST_P(SecondCallerTest, IsRefusedAsBusyAndMissedUnderItsOwnNumberLeavingTheFirstCallAsItWas) {
    const CallUnderWay& call = GetParam();
    const auto first = FirstCallIn(call.phase);
    ASSERT_EQ(TheDialer().phase(), call.phase);
    // Minimised before the second caller, to show it never brings the window back.
    Click(ctl::kMinimiseButton);
    platform.journal.Clear();

    const auto second = IncomingFrom("sip:777@host");
    // The second caller's own disconnect follows at once, as the engine would report it after the
    // busy refusal.
    SessionEvent(SessionState::Disconnected, second);
    // Refused at once; no sound, box, balance query or anything else for the window.
    EXPECT_EQ(platform.journal.Entries(), QStringList{"rtc.session2.Terminate(Busy)"});
    EXPECT_EQ(Log(CallLog::Missed), QStringList{"777"});
    EXPECT_EQ(TheDialer().phase(), call.phase);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), call.status);
    EXPECT_EQ(Flashing(), call.flashing);
    EXPECT_TRUE(window->isMinimized());

    // The first call's button still works on session1, not on the refused session2.
    Click(call.button);
    EXPECT_TRUE(platform.journal.Contains(call.firstCallReached));
    SessionEvent(SessionState::Disconnected, first);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Call Disconnected...");
    EXPECT_EQ(Log(CallLog::Missed), call.missedOnceTheFirstEnds);
}

// Only a waiting first call is reached by pickup; in every other phase hang-up ends it, with Busy
// while answering and Normal for an outgoing call. Only a first caller left ringing adds its own
// number after 777 to the missed log.
INSTANTIATE_TEST_SUITE_P(FirstCall, SecondCallerTest,
                         ::testing::Values(
                             // Should the first caller give up, it is missed under its own number.
                             CallUnderWay{CallPhase::RingingIn,
                                          "Incoming...555",
                                          true,
                                          ctl::kPickupButton,
                                          "rtc.session1.Answer()",
                                          {"777", "555"}},
                             CallUnderWay{CallPhase::Answering,
                                          "Answering...",
                                          false,
                                          ctl::kHangupLoggedInButton,
                                          "rtc.session1.Terminate(Busy)",
                                          {"777"}},
                             CallUnderWay{CallPhase::CallingOut,
                                          "Inprogress...",
                                          false,
                                          ctl::kHangupLoggedInButton,
                                          "rtc.session1.Terminate(Normal)",
                                          {"777"}},
                             CallUnderWay{CallPhase::Connected,
                                          "Connected...",
                                          false,
                                          ctl::kHangupLoggedInButton,
                                          "rtc.session1.Terminate(Normal)",
                                          {"777"}}),
                         [](const auto& info) { return Name(info.param.phase).toStdString(); });

TEST_F(CallFlowTest, ASecondCallerWhoseAddressCannotBeReadIsRefusedAndMissedWithoutANumber) {
    IncomingFrom("sip:555@host");
    platform.journal.Clear();
    // A new session with no participant set, so its caller's address cannot be read.
    SessionEvent(SessionState::Incoming, platform.rtc->NewSession());
    EXPECT_EQ(platform.journal.Entries(), QStringList{"rtc.session2.Terminate(Busy)"});
    // The unreadable caller is still missed, under an empty number, and the first caller's status
    // stays on screen.
    EXPECT_EQ(Log(CallLog::Missed), QStringList{""});
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Incoming...555");
}

TEST_F(CallFlowTest, ACallerWithoutAtInTheAddressShowsNoNumberAndIsNotRecordedOnAnswer) {
    const auto session = IncomingFrom("sip:anonymous");
    // An address with no "@" shows no number at all.
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Incoming...");
    SessionEvent(SessionState::Answering, session);
    // Nor is such a caller written to the received log on Answering.
    EXPECT_TRUE(Log(CallLog::Received).isEmpty());
}

TEST_F(CallFlowTest, AFailedCallerLookupStillLetsTheCallBeAnswered) {
    auto session = platform.rtc->NewSession();
    SessionEvent(SessionState::Incoming, session);
    // A session with no participant makes the caller lookup fail with a box, yet the call still
    // rings, flashes and can be answered.
    EXPECT_EQ(Boxes(), QStringList{"box:get participant failed"});
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Incoming...");
    EXPECT_TRUE(Flashing());
    Click(ctl::kPickupButton);
    EXPECT_TRUE(platform.journal.Contains("rtc.session1.Answer()"));

    auto broken = platform.rtc->NewSession();
    // A session whose participant enumeration fails gives its own box, distinct from the failed
    // lookup above.
    broken->enumerateResult = rtc::kFail;
    SessionEvent(SessionState::Disconnected, session);
    // Cleared after the first call ends so Boxes holds only the second call's message.
    platform.journal.Clear();
    SessionEvent(SessionState::Incoming, broken);
    EXPECT_EQ(Boxes(), QStringList{"box:enumerate participant failed"});
}

// One parameter of the pickup refusal suite: whether registration is left in place, the number
// typed, the box expected and how many digit tones play first.
struct PickupRefusal {
    bool registered;
    QString number;
    QString message;
    int tones;
};

class PickupRefusalTest : public CallFlowTest,
                          public ::testing::WithParamInterface<PickupRefusal> {};

TEST_P(PickupRefusalTest, SaysWhyNoCallIsPlacedAndWritesNoRecord) {
    // Unregistered cases undo SetUp's registration before dialling.
    if (!GetParam().registered) {
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(rtc::RegistrationState::NotRegistered));
        platform.journal.Clear();
    }
    Dial(GetParam().number);
    EXPECT_EQ(Boxes(), QStringList{"box:" + GetParam().message});
    // A number that is too long still plays all its tones before being refused; the other refusals
    // play none.
    EXPECT_EQ(platform.journal.Matching("sound:Dtmf-").size(), GetParam().tones);
    EXPECT_TRUE(platform.journal.Matching("rtc.").isEmpty());
    EXPECT_TRUE(Log(CallLog::Dialled).isEmpty());
    platform.journal.Clear();
    EXPECT_EQ(Redialled(), "") << "nothing was dialled to call again";
    // Redial with nothing dialled makes no sound and leaves no entry at all.
    EXPECT_TRUE(platform.journal.Entries().isEmpty());
}

// 128 digits is one too many, since the test below dials 127 whole.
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
    // The longest accepted number is also the one redial brings back.
    EXPECT_EQ(Redialled(), number);
}

TEST_F(CallFlowTest, AFailedSessionStillLeavesTheDialledRecordAndRedialTriesAgain) {
    platform.rtc->results["CreateSession"] = rtc::kFail;
    Dial("12#");
    // CreateSession failed, yet the number was already written to the dialled log, so the log
    // shows calls tried rather than calls made.
    EXPECT_EQ(Boxes(), QStringList{"box:New sesion creation failed. :-("});
    EXPECT_EQ(Log(CallLog::Dialled), QStringList{"12#"});

    platform.rtc->results.remove("CreateSession");
    // Session creation works again but adding the participant fails, so redial gets as far as
    // AddParticipant.
    platform.rtc->results["AddParticipant"] = rtc::kFail;
    EXPECT_EQ(Redialled(), "12#");
    EXPECT_TRUE(
        platform.journal.Contains("rtc.session1.AddParticipant(sip:12%23@sip.example.net,)"));
    EXPECT_EQ(Boxes().last(), "box:Participant couldn't be add to session");
    // After either failure the dialer is back at Idle.
    EXPECT_EQ(TheDialer().phase(), CallPhase::Idle);
}

TEST_F(CallFlowTest, RedialBeforeAnyCallAndHangupWithoutACallDoNothingButClick) {
    Click(ctl::kRedialButton);
    Click(ctl::kHangupButton);
    EXPECT_TRUE(platform.journal.Matching("rtc.").isEmpty());
    // Without a call, neither button reaches the engine, and the two clicks give only one tone
    // between them.
    EXPECT_EQ(platform.journal.Matching("sound:"), QStringList{"sound:Dtmf-1.wav"});
}

TEST_F(CallFlowTest, PickupWhileTheNumberIsDialledOrItsCallIsSetUpPlacesNoSecondCall) {
    window->SetText(ctl::kNumberEdit, "123");
    Click(ctl::kPickupButton);
    // Dialling has begun; the second pickup and the Return key below land while its tones still
    // play.
    ASSERT_TRUE(Dialling());
    Click(ctl::kPickupButton);
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([this] { return !Dialling(); }));
    const auto session = platform.rtc->lastSession;
    // Once the tones end the dialer counts as calling out even before the engine reports the call.
    EXPECT_EQ(TheDialer().phase(), CallPhase::CallingOut) << "before the engine reports the call";
    Click(ctl::kPickupButton);
    SessionEvent(SessionState::InProgress, session);
    // Pickups before and after InProgress, and the redial that follows, must not start another
    // session or any more tones.
    Click(ctl::kPickupButton);
    Click(ctl::kRedialButton);
    EXPECT_FALSE(Dialling());
    EXPECT_EQ(platform.journal.Matching("rtc.CreateSession").size(), 1);
    EXPECT_EQ(platform.journal.Matching("sound:Dtmf-"),
              QStringList({"sound:Dtmf-1.wav", "sound:Dtmf-2.wav", "sound:Dtmf-3.wav"}));
    EXPECT_EQ(Log(CallLog::Dialled), QStringList{"123"});

    platform.journal.Clear();
    Click(ctl::kHangupLoggedInButton);
    // The one session placed is still the one hang-up ends.
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Terminate(Normal)"});
}

// One parameter of the stop-while-dialling suite: a name for the test case and the button clicked.
struct StopWhileDialling {
    const char* name;
    int button;
};

void PrintTo(const StopWhileDialling& stop, std::ostream* out) {
    *out << stop.name;
}

class StopWhileDiallingTest : public CallFlowTest,
                              public ::testing::WithParamInterface<StopWhileDialling> {};

TEST_P(StopWhileDiallingTest, EndsTheTonesAndPlacesAndRecordsNoCall) {
    window->SetText(ctl::kNumberEdit, "5551234");
    Click(ctl::kPickupButton);
    // Waits for three of the seven tones so the button lands midway through dialling.
    ASSERT_TRUE(WaitFor([this] { return platform.journal.Matching("sound:").size() == 3; }));
    Click(GetParam().button);
    EXPECT_FALSE(Dialling());
    EXPECT_EQ(TheDialer().phase(), CallPhase::Idle);
    // No session was created and nothing was logged, so a stopped number counts as never dialled.
    EXPECT_TRUE(platform.journal.Matching("rtc.Create").isEmpty());
    EXPECT_TRUE(Log(CallLog::Dialled).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, StopWhileDiallingTest,
                         ::testing::Values(StopWhileDialling{"HangUp", ctl::kHangupLoggedInButton},
                                           StopWhileDialling{"Close", ctl::kCloseButton},
                                           StopWhileDialling{"LogOff", ctl::kLogoffButton}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallFlowTest, ACallerWhileTheNumberIsDialledIsRefusedAsBusyAndTheNumberIsCalled) {
    // A call before, so that the dialer still holds the last call's session while it dials.
    Dial("123");
    SessionEvent(SessionState::Disconnected, platform.rtc->lastSession);
    window->SetText(ctl::kNumberEdit, "5551234");
    Click(ctl::kPickupButton);
    ASSERT_TRUE(Dialling());
    const auto caller = IncomingFrom("sip:555@host");
    // A caller during dialling is refused at once as busy and logged as missed, with no flashing
    // and no change of phase.
    EXPECT_TRUE(platform.journal.Contains("rtc.session2.Terminate(Busy)"));
    EXPECT_EQ(Log(CallLog::Missed), QStringList{"555"});
    EXPECT_EQ(TheDialer().phase(), CallPhase::Dialling);
    EXPECT_FALSE(Flashing());
    SessionEvent(SessionState::Disconnected, caller);
    // Dialling then carries on and places the number as the third session.
    ASSERT_TRUE(WaitFor([this] { return !Dialling(); }));
    EXPECT_EQ(TheDialer().phase(), CallPhase::CallingOut);
    EXPECT_TRUE(
        platform.journal.Contains("rtc.session3.AddParticipant(sip:5551234@sip.example.net,)"));
}

TEST_F(CallFlowTest, LoggingOffDuringACallHangsUpFirst) {
    Dial("123");
    SessionEvent(SessionState::InProgress, platform.rtc->lastSession);
    platform.journal.Clear();
    Click(ctl::kLogoffButton);
    // Log-off ends the call first, then queries provisioning, then disables the profile, in that
    // order.
    EXPECT_EQ(platform.journal.Matching("rtc."),
              QStringList({"rtc.session1.Terminate(Normal)", "rtc.QueryProvisioning()",
                           "rtc.DisableProfile(last)"}));
}

}  // namespace
