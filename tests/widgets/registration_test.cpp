/*
 * Tests how the dialer window checks credentials, provisions an engine profile, reacts to
 * registration state events and logs off. SetUp starts the window. HandOver writes credentials
 * into the dialer as the login would, Register clicks the register button, and DeliverRegistration
 * feeds fake engine state events. Engine calls, HTTP requests, message boxes and warnings are all
 * read back from the platform journal by their prefix: rtc., http:, box: or warning:.
 * Parameterized suites cover the credential rules, each provisioning step the engine can refuse,
 * and the status text, registered flag and button layout for each listed state.
 */
#include <QTest>

#include "support/dialer_window_fixture.h"
#include "support/enum_names.h"
#include "ui/control_ids.h"

namespace {

using rtc::RegistrationState;

class RegistrationTest : public DialerWindowFixture {
  protected:
    // Every test starts with the window shown and nothing registered.
    void SetUp() override { StartedWindow(); }

    // What the login would hand over.
    void HandOver(const QString& user, const QString& password,
                  const QString& domain = QStringLiteral("sip.example.net")) {
        TheDialer().credentials() = {.userName = user, .password = password, .sipDomain = domain};
    }

    void Register() { Click(ctl::kRegisterButton); }

    void DeliverRegistration(RegistrationState state) {
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(state, 200));
    }

    // Goes through a full successful registration, then clears the journal so a test sees only
    // what follows.
    void RegisterSuccessfully() {
        HandOver("alice", "secret");
        Register();
        DeliverRegistration(RegistrationState::Registering);
        DeliverRegistration(RegistrationState::Registered);
        platform.journal.Clear();
    }

    bool Shown(int id) { return window->Control(id)->isVisibleTo(window.get()); }
    // Message boxes come first, then warnings; journal order is kept only within each kind.
    QStringList Boxes() {
        return platform.journal.Matching("box:") + platform.journal.Matching("warning:");
    }
};

// An empty message means the credentials pass and a profile gets created.
struct CredentialCase {
    QString user, password, domain, message;
};

class CredentialCheckTest : public RegistrationTest,
                            public ::testing::WithParamInterface<CredentialCase> {};

TEST_P(CredentialCheckTest, RefusesBadCredentialsBeforeTheEngineHearsOfThem) {
    const CredentialCase& c = GetParam();
    HandOver(c.user, c.password, c.domain);
    Register();
    if (c.message.isEmpty()) {
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
        EXPECT_EQ(platform.journal.Matching("rtc.CreateProfile").size(), 1);
    } else {
        EXPECT_EQ(Boxes(), QStringList{"box:" + c.message});
        // A refusal is confirmed by the absence of QueryProvisioning, the first engine step of
        // provisioning.
        EXPECT_TRUE(platform.journal.Matching("rtc.QueryProvisioning").isEmpty());
    }
}

const QString kDomain = QStringLiteral("sip.example.net");

// Limits are tested at their edges: a password of 127 passes and 128 fails; a user or domain of
// 128 passes and 129 fails. Only one box is expected per case. An empty user with an empty
// password gets the user message. A too-long user with a too-long password gets only the password
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, CredentialCheckTest,
    ::testing::Values(
        CredentialCase{"", "secret", kDomain, "Please Enter User Name"},
        CredentialCase{"", "", kDomain, "Please Enter User Name"},
        CredentialCase{"alice", "", kDomain, "Please enter password."},
        CredentialCase{"alice", "sec ret", kDomain, "Blank Spaces are not allowed in password"},
        CredentialCase{"alice", " ", kDomain, "Blank Spaces are not allowed in password"},
        CredentialCase{"alice", QString(127, 'p'), kDomain, ""},
        CredentialCase{"alice", QString(128, 'p'), kDomain, "Password too long."},
        CredentialCase{QString(128, 'u'), "secret", kDomain, ""},
        CredentialCase{QString(129, 'u'), "secret", kDomain, "Account ID too long."},
        CredentialCase{"alice", "secret", QString(128, 'd'), ""},
        CredentialCase{"alice", "secret", QString(129, 'd'), "Sip IP too long."},
        CredentialCase{QString(129, 'u'), QString(128, 'p'), kDomain, "Password too long."}));

TEST_F(RegistrationTest, ProvisionsAProfileFromTheCredentialsAndEnablesItForEverything) {
    // A 70-character user name is handed over. The profile must carry it whole as account, but its
    // name holds only the first 63 characters.
    HandOver(QString(70, 'u'), "secret");
    Register();
    // From QueryProvisioning onward, the engine calls must be exactly these three, in order. The
    // expected document is taken from the fake engine's last profile rather than spelled out.
    EXPECT_EQ(platform.journal.Matching("rtc.").mid(
                  platform.journal.Matching("rtc.").indexOf("rtc.QueryProvisioning()")),
              QStringList({"rtc.QueryProvisioning()",
                           "rtc.CreateProfile(" + platform.rtc->lastProfile->document + ")",
                           "rtc.EnableProfile(last,7)"}));
    EXPECT_TRUE(
        platform.rtc->lastProfile->document.contains("account=\"" + QString(70, 'u') + "\""));
    EXPECT_TRUE(platform.rtc->lastProfile->document.contains(" name=\"" + QString(63, 'u') + "\""));
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();

    // Calls go to the domain registered with; logging off disables the profile enabled.
    DeliverRegistration(RegistrationState::Registered);
    Dial("123");
    // The dialed number is addressed as sip:123@ followed by the domain registered with.
    EXPECT_TRUE(platform.journal.Contains("rtc.session1.AddParticipant(sip:123@" + kDomain + ",)"));
    platform.journal.Clear();
    // Logging off must disable the profile just enabled.
    Click(ctl::kLogOffCommandButton);
    EXPECT_EQ(platform.journal.Matching("rtc.DisableProfile"),
              QStringList{"rtc.DisableProfile(last)"});
}

// operation is both the fake engine's results key and the journal name of the step. message
// carries its box: or warning: prefix.
struct ProvisioningFailure {
    const char* operation;
    QString message;
};

class ProvisioningFailureTest : public RegistrationTest,
                                public ::testing::WithParamInterface<ProvisioningFailure> {};

TEST_P(ProvisioningFailureTest, ShowsWhichStepTheEngineRefusedAndGoesNoFurther) {
    // The fake engine returns kInvalidProfile for the named step. The last engine call recorded
    // must be that step, proving nothing after it ran.
    platform.rtc->results[GetParam().operation] = rtc::kInvalidProfile;
    HandOver("alice", "secret");
    Register();
    EXPECT_EQ(Boxes(), QStringList{GetParam().message});
    const QStringList engine = platform.journal.Matching("rtc.");
    ASSERT_FALSE(engine.isEmpty());
    EXPECT_TRUE(engine.last().startsWith("rtc." + QString::fromLatin1(GetParam().operation)))
        << engine.join('|').toStdString();
    EXPECT_FALSE(TheDialer().registered());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProvisioningFailureTest,
    ::testing::Values(ProvisioningFailure{"QueryProvisioning",
                                          "warning:Provisioning Interface couldn't be initialized"},
                      ProvisioningFailure{"CreateProfile", "box:Profile couldn't be created :-("},
                      ProvisioningFailure{"EnableProfile", "box:Rtc profile is not created"}));

// status is the exact label text and registered is the dialer's flag. loggedInLayout says whether
// logoff and the logged-in hangup show instead of login and the plain hangup.
struct StateCase {
    RegistrationState state;
    QString status;
    bool registered;
    bool loggedInLayout;
};

// Names each case by its state in gtest output.
void PrintTo(const StateCase& c, std::ostream* out) {
    *out << Name(c.state).toStdString();
}

class RegistrationStateTest : public RegistrationTest,
                              public ::testing::WithParamInterface<StateCase> {};

TEST_P(RegistrationStateTest, EachStateSetsTheStatusTheFlagAndTheButtons) {
    const StateCase& c = GetParam();
    HandOver("alice", "secret");
    // Registering and unregistering leave the registration as it was: here registered, on the
    // logged-out face.
    if (c.state != RegistrationState::Registered) {
        DeliverRegistration(RegistrationState::Registered);
        window->SetVisible(ctl::kLogoffButton, false);
        window->SetVisible(ctl::kLoginButton, true);
        window->SetVisible(ctl::kHangupLoggedInButton, false);
        window->SetVisible(ctl::kHangupButton, true);
        platform.journal.Clear();
    }
    // Placeholder text and an enabled redial are set beforehand so the test can see a state clear
    // them. Every state except Registered must disable redial and empty the placeholder.
    window->SetText(ctl::kPlaceholderLabel, "placeholder");
    window->SetEnabled(ctl::kRedialButton, true);
    DeliverRegistration(c.state);

    EXPECT_EQ(Text(ctl::kStatusLabel), c.status);
    EXPECT_EQ(TheDialer().registered(), c.registered);
    EXPECT_EQ(Shown(ctl::kLogoffButton), c.loggedInLayout);
    EXPECT_EQ(Shown(ctl::kLoginButton), !c.loggedInLayout);
    EXPECT_EQ(Shown(ctl::kHangupLoggedInButton), c.loggedInLayout);
    EXPECT_EQ(Shown(ctl::kHangupButton), !c.loggedInLayout);
    const bool registered = c.state == RegistrationState::Registered;
    EXPECT_EQ(window->Control(ctl::kRedialButton)->isEnabled(), registered);
    if (!registered) {
        EXPECT_TRUE(Text(ctl::kPlaceholderLabel).isEmpty());
    }
    // Only Registered starts the balance request, seen as a single http: journal entry.
    EXPECT_EQ(platform.journal.Matching("http:").size(), registered ? 1 : 0);
}

// Registering and Unregistering keep the registered flag true but show the logged-out face.
// LoggedOff, both presence log-offs and the cast value 42 all fall to Invalid User.
INSTANTIATE_TEST_SUITE_P(
    States, RegistrationStateTest,
    ::testing::Values(
        StateCase{RegistrationState::NotRegistered, "Logged off...", false, false},
        StateCase{RegistrationState::Registering, "Registering...", true, false},
        StateCase{RegistrationState::Registered, "Ready to call...", true, true},
        StateCase{RegistrationState::Rejected, "Invalid User", false, false},
        StateCase{RegistrationState::Unregistering, "Logging off...", true, false},
        StateCase{RegistrationState::Error, "Server not available...", false, false},
        StateCase{RegistrationState::LoggedOff, "Invalid User", false, false},
        StateCase{RegistrationState::PresenceLoggedOffLocal, "Invalid User", false, false},
        StateCase{RegistrationState::PresenceLoggedOffRemote, "Invalid User", false, false},
        StateCase{static_cast<RegistrationState>(42), "Invalid User", false, false}));

TEST_F(RegistrationTest, RegisteredShowsTheBalanceOfTheUserWhoLoggedIn) {
    // The & and # in the credentials must reach the query string percent-encoded, as %26 and %23.
    HandOver("alice&co", "p#ss");
    DeliverRegistration(RegistrationState::Registered);
    EXPECT_EQ(platform.journal.Matching("http:"),
              QStringList{"http:http://account.example.net/customer/GetAccountInfo.aspx"
                          "?pin=alice%26co&password=p%23ss"});
    // The balance arrives asynchronously, so the test waits until the label shows it.
    EXPECT_TRUE(WaitFor([this] { return Text(ctl::kBalanceLabel) == "Balance:12.50 USD"; }))
        << Text(ctl::kBalanceLabel).toStdString();
    // Focus must land on the logoff button, unless that button takes no focus at all.
    EXPECT_TRUE(window->focusWidget() == window->Control(ctl::kLogoffButton) ||
                !window->Control(ctl::kLogoffButton)->focusPolicy());
}

TEST_F(RegistrationTest, AnUnreachableAccountServiceSaysSoOnceAndKeepsTheOldBalance) {
    window->SetText(ctl::kBalanceLabel, "Balance:1.00 USD");
    // A NoResponse answer must give exactly one Error in OpenURL box and leave the label's old
    // text in place.
    platform.http.answer = {HttpGetResult::Outcome::NoResponse, {}};
    DeliverRegistration(RegistrationState::Registered);
    EXPECT_TRUE(WaitFor([this] { return !Boxes().isEmpty(); }));
    EXPECT_EQ(Boxes(), QStringList{"box:Error in OpenURL"});
    EXPECT_EQ(Text(ctl::kBalanceLabel), "Balance:1.00 USD");
}

TEST_F(RegistrationTest, RefusalReEnablesTheCredentialEdits) {
    window->SetEnabled(ctl::kUserNameEdit, false);
    window->SetEnabled(ctl::kPasswordEdit, false);
    DeliverRegistration(RegistrationState::Rejected);
    EXPECT_TRUE(window->Control(ctl::kUserNameEdit)->isEnabled());
    EXPECT_TRUE(window->Control(ctl::kPasswordEdit)->isEnabled());
}

TEST_F(RegistrationTest, AServerCertificateThatFailsVerificationIsNamedOnTheStatusLine) {
    HandOver("alice", "secret");
    Register();
    DeliverRegistration(RegistrationState::Registering);
    // A rejection carrying kUnverifiedServerCertificate names the certificate on the status line.
    // It must also bring back the login face and an editable user name.
    Deliver(rtc::EventType::RegistrationStateChange,
            std::make_shared<FakeRegistrationEvent>(RegistrationState::Rejected,
                                                    rtc::kUnverifiedServerCertificate));
    EXPECT_EQ(Text(ctl::kStatusLabel), "The server's certificate could not be verified");
    EXPECT_FALSE(TheDialer().registered());
    EXPECT_TRUE(Shown(ctl::kLoginButton));
    EXPECT_TRUE(window->Control(ctl::kUserNameEdit)->isEnabled());
}

TEST_F(RegistrationTest, AnUnreadableEventOnlyShowsTheStatusLine) {
    window->SetVisible(ctl::kStatusLabel, false);
    window->SetText(ctl::kStatusLabel, "before");
    // The third argument makes the event unreadable. Its only effect must be to show the status
    // label, with the label's text and the registered flag untouched.
    Deliver(rtc::EventType::RegistrationStateChange,
            std::make_shared<FakeRegistrationEvent>(RegistrationState::Registered, 200, false));
    EXPECT_TRUE(Shown(ctl::kStatusLabel));
    EXPECT_EQ(Text(ctl::kStatusLabel), "before");
    EXPECT_FALSE(TheDialer().registered());
}

TEST_F(RegistrationTest, RegisteringAgainDisablesTheOldProfileBeforeProvisioningANewOne) {
    RegisterSuccessfully();
    const auto oldProfile = platform.rtc->lastProfile;
    Register();
    // Registering again starts with a provisioning query. The old profile is disabled before the
    // second query and the new profile's creation.
    EXPECT_EQ(platform.journal.Matching("rtc.").mid(0, 5),
              QStringList({"rtc.QueryProvisioning()", "rtc.DisableProfile(last)",
                           "rtc.QueryProvisioning()",
                           "rtc.CreateProfile(" + platform.rtc->lastProfile->document + ")",
                           "rtc.EnableProfile(last,7)"}));
    // The fake engine must hold a new profile object, not the old one.
    EXPECT_NE(platform.rtc->lastProfile, oldProfile);
    // The new profile is the one in use: logging off disables it.
    DeliverRegistration(RegistrationState::Registered);
    platform.journal.Clear();
    Click(ctl::kLogOffCommandButton);
    EXPECT_EQ(platform.journal.Matching("rtc.DisableProfile"),
              QStringList{"rtc.DisableProfile(last)"});
}

TEST_F(RegistrationTest, TheLogoffButtonUnregistersAndBringsBackTheLoginFace) {
    RegisterSuccessfully();
    // Logoff acts at once, before the engine reports Unregistering and NotRegistered: it disables
    // the profile, blanks the balance to a single space and swaps to the login face.
    Click(ctl::kLogoffButton);
    EXPECT_EQ(platform.journal.Matching("rtc.DisableProfile"),
              QStringList{"rtc.DisableProfile(last)"});
    EXPECT_EQ(Text(ctl::kBalanceLabel), " ");
    EXPECT_TRUE(Shown(ctl::kLoginButton));
    EXPECT_FALSE(Shown(ctl::kLogoffButton));
    DeliverRegistration(RegistrationState::Unregistering);
    DeliverRegistration(RegistrationState::NotRegistered);
    EXPECT_EQ(Text(ctl::kStatusLabel), "Logged off...");
    EXPECT_FALSE(TheDialer().registered());
}

TEST_F(RegistrationTest, TheLogoffButtonWhileLoggedOutOnlySwapsTheFaces) {
    window->SetVisible(ctl::kLogoffButton, true);
    window->SetText(ctl::kBalanceLabel, "Balance:1 USD");
    // With no registration, Logoff makes no provisioning call but still resets the balance and the
    // face.
    Click(ctl::kLogoffButton);
    EXPECT_TRUE(platform.journal.Matching("rtc.QueryProvisioning").isEmpty());
    EXPECT_EQ(Text(ctl::kBalanceLabel), " ");
    EXPECT_TRUE(Shown(ctl::kLoginButton));
}

TEST_F(RegistrationTest, ClosingWhileRegisteredLogsOffFirst) {
    RegisterSuccessfully();
    window->SetEnabled(ctl::kUserNameEdit, false);
    // Close while registered disables the profile and re-enables the user name edit before
    // accepting the dialog.
    Click(ctl::kCloseButton);
    EXPECT_EQ(platform.journal.Matching("rtc.DisableProfile").size(), 1);
    EXPECT_TRUE(window->Control(ctl::kUserNameEdit)->isEnabled());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(RegistrationTest, ClosingWhileLoggedOutJustCloses) {
    // With nothing registered, Close only hides the window, with no engine provisioning.
    Click(ctl::kCloseButton);
    EXPECT_TRUE(platform.journal.Matching("rtc.QueryProvisioning").isEmpty());
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
