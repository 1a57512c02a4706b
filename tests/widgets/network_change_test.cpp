/*
 * Checks how the dialer window reacts when the network is lost, comes back or changes address, and
 * when the machine resumes from sleep. These events are driven through the fake platform's network
 * and sleep watches. LogIn registers a user by delivering fake registration events, then clears
 * the journal so later checks see only what the network change caused. The engine side is read by
 * filtering the journal for put_NetworkReachable calls. The UI side is read from the status label
 * and from which of the logoff and login buttons is visible.
 */
#include "support/dialer_window_fixture.h"
#include "ui/control_ids.h"

namespace {

using rtc::RegistrationState;

// Compared exactly against the status label, so the dialer's wording and these strings must change
// together.
const QString kReady = QStringLiteral("Ready to call...");
const QString kNoNetwork = QStringLiteral("No network...");

class NetworkChangeTest : public DialerWindowFixture {
  protected:
    // Leaves the window registered with an empty journal. Credentials are set before the Register
    // click because the click is what checks them and passes them to the engine. Registering is
    // delivered before Registered, the order the engine reports them.
    void LogIn() {
        StartedWindow();
        TheDialer().credentials() = {
            .userName = "alice", .password = "secret", .sipDomain = "sip.example.net"};
        Click(ctl::kRegisterButton);
        DeliverRegistration(RegistrationState::Registering);
        DeliverRegistration(RegistrationState::Registered);
        // After this, every journal assertion in a test counts only what that test caused.
        platform.journal.Clear();
    }

    // statusCode defaults to 200; the loss test passes 0 and 408 to imitate the engine's failing
    // retries while offline.
    void DeliverRegistration(RegistrationState state, long statusCode = 200) {
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(state, statusCode));
    }

    // Returns every reachability call recorded since the last Clear, in order, as strings such as
    // rtc.put_NetworkReachable(false).
    QStringList ToldTheEngine() { return platform.journal.Matching("rtc.put_NetworkReachable"); }
    // Uses isVisibleTo the window rather than isVisible, so the answer reflects the layout the
    // dialer chose even if the window itself is hidden.
    bool Shown(int id) { return window->Control(id)->isVisibleTo(window.get()); }
};

TEST_F(NetworkChangeTest, ALostNetworkIsNamedAndTheEngineFailuresThatFollowDoNotLogOut) {
    LogIn();
    platform.network.Report(NetworkChange::Lost);
    EXPECT_EQ(ToldTheEngine(), QStringList{"rtc.put_NetworkReachable(false)"});
    EXPECT_EQ(Text(ctl::kStatusLabel), kNoNetwork);

    // The engine gives its registration up and tries again while the network is away.
    DeliverRegistration(RegistrationState::LoggedOff, 0);
    // This is the engine retrying while the network is still gone.
    DeliverRegistration(RegistrationState::Registering);
    DeliverRegistration(RegistrationState::Error, 408);
    // LoggedOff and Error 408 have arrived, yet the label must still say No network and the
    // logged-in face must stay, so these events must not log the user out.
    EXPECT_EQ(Text(ctl::kStatusLabel), kNoNetwork);
    EXPECT_TRUE(Shown(ctl::kLogoffButton));
    EXPECT_FALSE(Shown(ctl::kLoginButton));
}

TEST_F(NetworkChangeTest, NoCallIsPlacedWithoutANetwork) {
    LogIn();
    platform.network.Report(NetworkChange::Lost);
    window->SetText(ctl::kNumberEdit, "5551234");
    Click(ctl::kPickupButton);
    // The refusal appears as a message box, recorded in the journal with a box: prefix. No session
    // may be created and the call phase must stay Idle.
    EXPECT_EQ(platform.journal.Matching("box:"),
              QStringList{"box:No network. Please check your connection."});
    EXPECT_TRUE(platform.journal.Matching("rtc.CreateSession").isEmpty());
    EXPECT_EQ(TheDialer().phase(), CallPhase::Idle);
}

// name labels the generated test. changes are reported in order. toldTheEngine is the exact
// journal sequence expected from them.
struct ReturnCase {
    const char* name;
    std::vector<NetworkChange> changes;
    QStringList toldTheEngine;
};

class NetworkReturnTest : public NetworkChangeTest,
                          public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(NetworkReturnTest, TheEngineRegistersAgainAtOnceAndTheDialerIsReadyAgain) {
    LogIn();
    for (NetworkChange change : GetParam().changes) {
        platform.network.Report(change);
    }
    // A lone AddressChanged yields only the true call, since no Lost came first.
    EXPECT_EQ(ToldTheEngine(), GetParam().toldTheEngine);
    DeliverRegistration(RegistrationState::Registering);
    DeliverRegistration(RegistrationState::Registered);
    EXPECT_EQ(Text(ctl::kStatusLabel), kReady);
    EXPECT_TRUE(TheDialer().registered());

    Dial("5551234");
    EXPECT_EQ(platform.journal.Matching("rtc.CreateSession").size(), 1);
}

// The lambda names each generated test after ReturnCase::name.
INSTANTIATE_TEST_SUITE_P(Cases, NetworkReturnTest,
                         ::testing::Values(ReturnCase{"Back",
                                                      {NetworkChange::Lost, NetworkChange::Back},
                                                      {"rtc.put_NetworkReachable(false)",
                                                       "rtc.put_NetworkReachable(true)"}},
                                           ReturnCase{"AddressChanged",
                                                      {NetworkChange::AddressChanged},
                                                      {"rtc.put_NetworkReachable(true)"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs without LogIn, so the window never registered. After the network returns, the label must
// not keep No network and the logoff button must stay hidden.
TEST_F(NetworkChangeTest, LoggedOffTheReturningNetworkLeavesNoStaleWord) {
    StartedWindow();
    platform.network.Report(NetworkChange::Lost);
    platform.network.Report(NetworkChange::Back);
    EXPECT_NE(Text(ctl::kStatusLabel), kNoNetwork);
    EXPECT_FALSE(Shown(ctl::kLogoffButton));
}

TEST_F(NetworkChangeTest, ADialerStartedWithoutANetworkSaysSoAndTellsTheEngine) {
    // Set before StartedWindow so the window's startup sees an unreachable network.
    platform.network.reachable = false;
    StartedWindow();
    EXPECT_EQ(Text(ctl::kStatusLabel), kNoNetwork);
    EXPECT_EQ(ToldTheEngine(), QStringList{"rtc.put_NetworkReachable(false)"});
}

TEST_F(NetworkChangeTest, WakingUpRegistersAgainAtOnceUnlessTheNetworkIsGone) {
    LogIn();
    platform.sleep.ReportResume();
    EXPECT_EQ(ToldTheEngine(), QStringList{"rtc.put_NetworkReachable(true)"});

    // After a loss, a resume must make no reachability call at all. Clearing the journal after the
    // loss isolates what the resume itself does.
    platform.network.Report(NetworkChange::Lost);
    platform.journal.Clear();
    platform.sleep.ReportResume();
    EXPECT_TRUE(ToldTheEngine().isEmpty());
}

// Destroying the window must unregister both watches, so no later report reaches the destroyed
// dialer.
TEST_F(NetworkChangeTest, TheWatchesStopReportingToADialerThatIsGone) {
    StartedWindow();
    ASSERT_TRUE(platform.network.Watched());
    ASSERT_TRUE(platform.sleep.Watched());
    window.reset();
    EXPECT_FALSE(platform.network.Watched());
    EXPECT_FALSE(platform.sleep.Watched());
}

}  // namespace
