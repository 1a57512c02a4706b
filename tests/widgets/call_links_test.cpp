/*
 * Tests how the dialer takes call links handed over by the platform's link inbox. A number link
 * fills the number box and brings the window back. A link that is no number is refused with a
 * warning. A setting may have the link dialled at once. Each test drives the window through
 * DialerWindowFixture with clicks and fake engine events, then checks the fake platform's journal,
 * whose entries begin with prefixes such as "rtc.", "box:" and "warning:".
 */
#include <QApplication>

#include "dialer/call_links.h"
#include "support/dialer_window_fixture.h"
#include "ui/control_ids.h"

namespace {

using rtc::RegistrationState;

// Adds to the fixture a login helper and a view of the calls placed on the engine's first session.
class CallLinksTest : public DialerWindowFixture {
  protected:
    // Fills in credentials, clicks Register and delivers a Registered event with status 200.
    // Clearing the journal afterwards keeps the registration's own entries out of each test's
    // checks.
    void LogIn() {
        TheDialer().credentials() = {
            .userName = "alice", .password = "secret", .sipDomain = "sip.example.net"};
        Click(ctl::kRegisterButton);
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(RegistrationState::Registered, 200));
        platform.journal.Clear();
    }

    // A call is placed by adding a participant to the engine's first session, so these journal
    // entries are the calls placed.
    QStringList Placed() { return platform.journal.Matching("rtc.session1.AddParticipant"); }
};

// The box held 999 before, so the expected +15551234 shows the link replaces the text rather than
// adding to it; the tel link's dashes are dropped and its plus sign kept.
TEST_F(CallLinksTest, AHandedOverLinkFillsTheNumberBoxAndBringsTheWindowBack) {
    StartedWindow();
    LogIn();
    window->SetText(ctl::kNumberEdit, "999");
    Click(ctl::kMinimiseButton);
    // Minimising first lets the test see the link bring the window back; the test stops if the
    // window never minimised.
    ASSERT_TRUE(WaitFor([this] { return window->isMinimized(); }));

    platform.callLinks.HandOver("tel:+1-555-1234");
    EXPECT_EQ(Text(ctl::kNumberEdit), "+15551234");
    EXPECT_TRUE(WaitFor([this] { return !window->isMinimized() && window->isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), window->Control(ctl::kNumberEdit));
    // The keypad goes on typing where the link's number ends.
    Click(ctl::kKeyNine);
    EXPECT_EQ(Text(ctl::kNumberEdit), "+155512349");
    // Calling at once is the user's choice, off unless set.
    EXPECT_FALSE(Dialling());
    EXPECT_TRUE(platform.journal.Matching("box:").isEmpty());
}

// A link of another scheme and a tel link with letters are both refused, each with the same single
// warning.
TEST_F(CallLinksTest, ALinkThatIsNoNumberIsRefusedWithAMessageAndTheBoxKept) {
    StartedWindow();
    window->SetText(ctl::kNumberEdit, "999");
    for (const QString& link :
         {QStringLiteral("mailto:alice@example.net"), QStringLiteral("tel:1-800-FLOWERS")}) {
        // Cleared for each link, so the warning check counts only that link's entries.
        platform.journal.Clear();
        platform.callLinks.HandOver(link);
        EXPECT_EQ(platform.journal.Matching("warning:"),
                  QStringList{QStringLiteral("warning:") + kCallLinkRefused})
            << link.toStdString();
        EXPECT_EQ(Text(ctl::kNumberEdit), "999");
    }
}

// When the user asked for it, a link is called at once, but only where the call button would
// place a call: registered, on a network and with no call up. Elsewhere the number only fills
// the box, and no box tells the user why nothing was called.
enum class Situation { Registered, NotRegistered, NoNetwork, IncomingCallWaits };

// One row of the dial-at-once table: the setting's text, the dialer's situation when the link
// arrives, and whether a call follows. The name becomes the test's suffix.
struct DialAtOnceCase {
    const char* name;
    QString setting;
    Situation situation;
    bool dials;
};

class DialAtOnceTest : public CallLinksTest,
                       public ::testing::WithParamInterface<DialAtOnceCase> {};

TEST_P(DialAtOnceTest, TheLinkIsCalledOnlyWhenAskedAndACallCanBePlaced) {
    // Written before the window starts, so the setting is already there when the dialer starts.
    platform.settings.values[call_link_setting::kDialAtOnce] = GetParam().setting;
    StartedWindow();
    if (GetParam().situation != Situation::NotRegistered) {
        LogIn();
    }
    if (GetParam().situation == Situation::NoNetwork) {
        platform.network.Report(NetworkChange::Lost);
    }
    if (GetParam().situation == Situation::IncomingCallWaits) {
        IncomingFrom("sip:bob@sip.example.net");
    }
    platform.journal.Clear();

    // The link's domain differs from the account's, yet the call goes to sip.example.net: only the
    // user part 5551234 is taken from the link.
    platform.callLinks.HandOver("sip:5551234@example.org");
    EXPECT_EQ(Text(ctl::kNumberEdit), "5551234");
    EXPECT_TRUE(platform.journal.Matching("box:").isEmpty());
    if (GetParam().dials) {
        // The call is placed through the event loop, so the test waits until dialling is over and
        // a participant was added.
        ASSERT_TRUE(WaitFor([this] { return !Dialling() && !Placed().isEmpty(); }));
        EXPECT_EQ(Placed(),
                  QStringList{"rtc.session1.AddParticipant(sip:5551234@sip.example.net,)"});
    } else {
        EXPECT_FALSE(Dialling());
        EXPECT_TRUE(platform.journal.Matching("rtc.").isEmpty())
            << platform.journal.Matching("rtc.").join(' ').toStdString();
    }
}

// "Y" and "yes" turn the setting on, while "" and "N" leave it off. The last three rows keep it
// on, and the dialer's situation stops the call.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialAtOnceTest,
    ::testing::Values(DialAtOnceCase{"Registered", "Y", Situation::Registered, true},
                      DialAtOnceCase{"SetToYes", "yes", Situation::Registered, true},
                      DialAtOnceCase{"NotSet", "", Situation::Registered, false},
                      DialAtOnceCase{"SetToNo", "N", Situation::Registered, false},
                      DialAtOnceCase{"NotRegistered", "Y", Situation::NotRegistered, false},
                      DialAtOnceCase{"NoNetwork", "Y", Situation::NoNetwork, false},
                      DialAtOnceCase{"IncomingCallWaits", "Y", Situation::IncomingCallWaits,
                                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroying the window must detach the dialer from the link inbox, so no later link reaches a
// dialer that is gone.
TEST_F(CallLinksTest, TheInboxStopsReportingToADialerThatIsGone) {
    StartedWindow();
    ASSERT_TRUE(platform.callLinks.Watched());
    window.reset();
    EXPECT_FALSE(platform.callLinks.Watched());
}

}  // namespace
