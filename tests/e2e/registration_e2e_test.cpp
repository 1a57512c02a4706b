/*
 * Drives the real dialer window against a SIPp registrar. A right digest password registers,
 * fetches the balance from the account service and unregisters on log-off. A wrong one shows
 * Invalid User. The Answers503 scenario and an address where nothing listens must both show the
 * server as unavailable. Each test waits on the status label's text and then checks which buttons
 * show.
 */
#include <QRegularExpression>
#include <memory>

#include "support/real_engine_window.h"
#include "support/sipp_process.h"

namespace {

using RegistrationEndToEnd = RealEngineWindowTest;

TEST_F(RegistrationEndToEnd, RegistersWithDigestShowsTheBalanceAndLogsOff) {
    // The password holds an ampersand, so the account request must carry it escaped as %26 in the
    // query checked below.
    SippProcess registrar(RegistrarOptions("alice", "s3cr&t", 600));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();

    StartWindow("alice", "s3cr&t", registrar.Address());
    Click(ctl::kRegisterButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Ready to call..."; }))
        << Text(ctl::kStatusLabel).toStdString() << registrar.Diagnostics();
    EXPECT_TRUE(window->dialer().registered());
    EXPECT_TRUE(window->Control(ctl::kLogoffButton)->isVisible());
    EXPECT_FALSE(window->Control(ctl::kLoginButton)->isVisible());
    EXPECT_TRUE(window->Control(ctl::kHangupLoggedInButton)->isVisible());
    EXPECT_TRUE(WaitFor([&] { return Text(ctl::kBalanceLabel) == "Balance:12.50 USD"; }))
        << Text(ctl::kBalanceLabel).toStdString();
    // Exactly one account request is expected for one login.
    ASSERT_EQ(accountService.ReceivedRequests().size(), 1);
    EXPECT_EQ(RequestTarget(accountService.ReceivedRequests().first()),
              "/customer/GetAccountInfo.aspx?pin=alice&password=s3cr%26t");

    Click(ctl::kLogoffButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Logged off..."; }))
        << Text(ctl::kStatusLabel).toStdString() << registrar.Diagnostics();
    EXPECT_FALSE(window->dialer().registered());
    // Logging off sends an unregistering request; either an expires parameter or an Expires header
    // of zero counts.
    EXPECT_TRUE(registrar.Messages().contains(QRegularExpression("expires=0|Expires: 0")))
        << registrar.Diagnostics();
    // Only the sound card check may speak (machines without a card, such as CI's).
    QStringList boxes = platform.journal.Matching("box:");
    boxes.removeAll("box:Please check your sound card driver");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

TEST_F(RegistrationEndToEnd, AWrongPasswordShowsInvalidUser) {
    SippProcess registrar(RegistrarOptions("alice", "right", 600));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();

    StartWindow("alice", "wrong", registrar.Address());
    Click(ctl::kRegisterButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Invalid User"; }))
        << Text(ctl::kStatusLabel).toStdString() << registrar.Diagnostics();
    EXPECT_FALSE(window->dialer().registered());
    EXPECT_TRUE(window->Control(ctl::kLoginButton)->isVisible());
}

// A registrar the dialer cannot register with for no fault of the user's: the scenario it runs,
// or none when nothing listens at its address.
struct UnavailableRegistrar {
    // Used as the generated test name's suffix, so it must be unique and a valid test name.
    const char* name;
    // Null means no registrar is started at all.
    const char* scenario;
};

// Lets gtest print the parameter by its name instead of its bytes.
void PrintTo(const UnavailableRegistrar& registrar, std::ostream* out) {
    *out << registrar.name;
}

class UnavailableRegistrarEndToEnd : public RealEngineWindowTest,
                                     public ::testing::WithParamInterface<UnavailableRegistrar> {};

TEST_P(UnavailableRegistrarEndToEnd, SaysTheServerIsNotAvailableRatherThanInvalidUser) {
    std::unique_ptr<SippProcess> registrar;
    // The default is a free loopback UDP port with nothing bound to it, so when the scenario is
    // null nothing answers the register request.
    QString address = QStringLiteral("127.0.0.1:%1").arg(FreeLoopbackUdpPort());
    if (GetParam().scenario) {
        SippOptions options;
        options.scenario = SippProcess::Scenario(GetParam().scenario);
        registrar = std::make_unique<SippProcess>(options);
        ASSERT_TRUE(registrar->Start()) << registrar->Diagnostics();
        // With a scenario, the registrar's own address replaces the unused port.
        address = registrar->Address();
    }

    StartWindow("alice", "secret", address);
    Click(ctl::kRegisterButton);
    // Both cases must end on the same status, never on Invalid User; diagnostics are added only
    // when a registrar ran.
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Server not available..."; }))
        << Text(ctl::kStatusLabel).toStdString()
        << (registrar ? registrar->Diagnostics() : std::string());
    EXPECT_FALSE(window->dialer().registered());
    EXPECT_TRUE(window->Control(ctl::kLoginButton)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Registrars, UnavailableRegistrarEndToEnd,
                         ::testing::Values(UnavailableRegistrar{"Answers503",
                                                                "registrar_unavailable.xml"},
                                           UnavailableRegistrar{"NothingListens", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
