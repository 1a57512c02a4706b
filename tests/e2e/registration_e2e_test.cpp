#include <QRegularExpression>

#include "support/real_engine_window.h"
#include "support/sipp_process.h"

namespace {

using RegistrationEndToEnd = RealEngineWindowTest;

TEST_F(RegistrationEndToEnd, RegistersWithDigestShowsTheBalanceAndLogsOff) {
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
    ASSERT_EQ(accountService.ReceivedRequests().size(), 1);
    EXPECT_EQ(RequestTarget(accountService.ReceivedRequests().first()),
              "/customer/GetAccountInfo.aspx?pin=alice&password=s3cr%26t");

    Click(ctl::kLogoffButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Logged off..."; }))
        << Text(ctl::kStatusLabel).toStdString() << registrar.Diagnostics();
    EXPECT_FALSE(window->dialer().registered());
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

}  // namespace
