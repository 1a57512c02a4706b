/*
 * Tests the desktop notification the dialer raises for an incoming call while its window is out of
 * sight, and how that notification ends. SetUp starts the window, registers and clears the
 * journal, so each test begins logged in with an empty journal. Notifications show there as
 * "notify:<user>" and "notify-close", and engine requests as "rtc." entries. Parameterised suites
 * cover each way the window is put away and each way a notified call stops ringing, checked
 * against the journal, the call status label and the received and missed logs.
 */
#include <optional>

#include "support/dialer_window_fixture.h"

namespace {

using rtc::SessionState;

class CallNotificationTest : public DialerWindowFixture {
  protected:
    // StartedWindow comes before LogInAndRegister, and clearing after both drops the start-up
    // entries from every test's checks.
    void SetUp() override {
        StartedWindow();
        LogInAndRegister();
        platform.journal.Clear();
    }

    QStringList Notifications() { return platform.journal.Matching("notify"); }
};

// The ways a window goes out of the user's sight.
enum class PutAway { ByItsMinimiseButton, MinimisedByTheDesktop, Hidden };

class OutOfSightTest : public CallNotificationTest,
                       public ::testing::WithParamInterface<PutAway> {};

TEST_P(OutOfSightTest, AnIncomingCallIsNotifiedWithTheCaller) {
    switch (GetParam()) {
        case PutAway::ByItsMinimiseButton:
            Click(ctl::kMinimiseButton);
            break;
        case PutAway::MinimisedByTheDesktop:
            window->showMinimized();
            break;
        case PutAway::Hidden:
            window->hide();
            break;
    }
    IncomingFrom("sip:5551234@127.0.0.1:5070");
    EXPECT_EQ(Notifications(), QStringList{"notify:5551234"});
    // The window shows the call as before.
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Incoming...5551234");
    EXPECT_TRUE(Flashing());
}

// Gives each PutAway value a readable name for test names and failure output. The final return is
// reached only for a value outside the enum.
std::string Name(PutAway putAway) {
    switch (putAway) {
        case PutAway::ByItsMinimiseButton:
            return "ByItsMinimiseButton";
        case PutAway::MinimisedByTheDesktop:
            return "MinimisedByTheDesktop";
        case PutAway::Hidden:
            return "Hidden";
    }
    return "";
}

// GoogleTest finds this overload by argument lookup and prints the name instead of the raw enum
// value.
void PrintTo(PutAway putAway, std::ostream* out) {
    *out << Name(putAway);
}

INSTANTIATE_TEST_SUITE_P(Window, OutOfSightTest,
                         ::testing::Values(PutAway::ByItsMinimiseButton,
                                           PutAway::MinimisedByTheDesktop, PutAway::Hidden),
                         [](const auto& info) { return Name(info.param); });

// With the window in sight, the call runs its course in the window alone and no notify entry is
// written.
TEST_F(CallNotificationTest, AWindowInSightShowsTheCallItselfAndNothingIsNotified) {
    const auto session = IncomingFrom("sip:555@host");
    SessionEvent(SessionState::Disconnected, session);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Call Disconnected...");
    EXPECT_TRUE(Notifications().isEmpty());
}

// How the notified call stops ringing, and what the engine is asked on the way.
struct EndCase {
    const char* name;
    std::optional<CallNotificationChoice> choice;  // none: the user does nothing there
    SessionState reported;                         // what the engine reports next
    // The engine requests expected right after the choice, before the engine reports anything.
    QStringList engineAsked;
    // The received and missed logs expected once the engine has reported.
    QStringList received;
    QStringList missed;
};

void PrintTo(const EndCase& end, std::ostream* out) {
    *out << end.name;
}

class NotifiedCallEndTest : public CallNotificationTest,
                            public ::testing::WithParamInterface<EndCase> {};

// The notification stays up after the choice and closes only when the engine reports the new
// state. A caller who gives up is logged as missed, while an answered or declined call counts as
// received.
TEST_P(NotifiedCallEndTest, DoesWhatTheWindowsButtonsDoAndTakesTheNotificationAway) {
    const EndCase& end = GetParam();
    Click(ctl::kMinimiseButton);
    const auto session = IncomingFrom("sip:555@host");
    if (end.choice) {
        platform.notifier.Choose(*end.choice);
    }
    EXPECT_EQ(platform.journal.Matching("rtc."), end.engineAsked);
    EXPECT_EQ(Notifications(), QStringList{"notify:555"}) << "taken away before the engine said";

    SessionEvent(end.reported, session);
    EXPECT_EQ(Notifications(), QStringList({"notify:555", "notify-close"}));
    EXPECT_EQ(Log(CallLog::Received), end.received);
    EXPECT_EQ(Log(CallLog::Missed), end.missed);
}

// Declining asks the engine to terminate with Busy. With no choice, no engine request is made at
// all.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotifiedCallEndTest,
    ::testing::Values(
        EndCase{"Answered", CallNotificationChoice::Answer, SessionState::Answering,
                QStringList{"rtc.session1.Answer()"}, QStringList{"555"}, QStringList{}},
        EndCase{"Declined", CallNotificationChoice::Decline, SessionState::Disconnected,
                QStringList{"rtc.session1.Terminate(Busy)"}, QStringList{"555"}, QStringList{}},
        EndCase{"CallerGaveUp", std::nullopt, SessionState::Disconnected, QStringList{},
                QStringList{}, QStringList{"555"}}),
    [](const auto& info) { return std::string(info.param.name); });

// After the call has ended, the stale notification's buttons must not act like the window's pickup
// and hang-up buttons. The number box is filled so that a wrongful dial would show.
TEST_F(CallNotificationTest, AnswerAndDeclineOnANotificationTheCallOutlivedDoNothing) {
    Click(ctl::kMinimiseButton);
    SessionEvent(SessionState::Disconnected, IncomingFrom("sip:555@host"));
    window->SetText(ctl::kNumberEdit, "5551234");
    platform.journal.Clear();
    // Pickup with no caller waiting would dial the number box; Hang-up would click.
    platform.notifier.Choose(CallNotificationChoice::Answer);
    platform.notifier.Choose(CallNotificationChoice::Decline);
    EXPECT_FALSE(Dialling());
    // An empty journal shows that neither choice dialled, asked the engine or raised anything.
    EXPECT_TRUE(platform.journal.Entries().isEmpty())
        << platform.journal.Entries().join('\n').toStdString();
}

// Resetting the window destroys the dialer while the call still rings. That must close the
// notification and stop the dialer from watching the notifier.
TEST_F(CallNotificationTest, ClosingTheDialerWhileTheCallRingsTakesTheNotificationAway) {
    Click(ctl::kMinimiseButton);
    IncomingFrom("sip:555@host");
    window.reset();
    EXPECT_EQ(Notifications(), QStringList({"notify:555", "notify-close"}));
    // A click that comes after finds no dialer to reach.
    EXPECT_FALSE(platform.notifier.Watched());
}

}  // namespace
