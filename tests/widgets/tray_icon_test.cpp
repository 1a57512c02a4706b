/*
 * Checks the tray icon the dialer window keeps: its picture shows whether the user can be called,
 * its tooltip carries the status line, and a click brings the window back. The fixture marks the
 * tray available before starting the window, and registration changes arrive as fake engine events
 * through Deliver.
 */
#include <QSystemTrayIcon>

#include "support/dialer_window_fixture.h"
#include "ui/tray_icon.h"

namespace {

// Both icons are rendered at 32 by 32 in one format, so comparing pictures compares what is drawn.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

class TrayIconTest : public DialerWindowFixture {
  protected:
    void SetUp() override {
        // Set before StartedWindow so the window finds a tray when it starts.
        platform.trayAvailable = true;
        StartedWindow();
    }

    QSystemTrayIcon* Tray() { return window->findChild<QSystemTrayIcon*>("trayIcon"); }
    bool ShowsRegistered() { return Picture(Tray()->icon()) == Picture(TrayPicture(true)); }
    bool ShowsNotRegistered() { return Picture(Tray()->icon()) == Picture(TrayPicture(false)); }

    void Registration(rtc::RegistrationState state, long statusCode = 200) {
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(state, statusCode));
    }
};

TEST_F(TrayIconTest, ShowsWhetherTheUserCanBeCalledWithTheStatusLineAsItsTooltip) {
    ASSERT_NE(Tray(), nullptr);
    // Guards the checks below, which could not tell the two states apart if both pictures were
    // equal.
    ASSERT_NE(Picture(TrayPicture(true)), Picture(TrayPicture(false)));
    EXPECT_TRUE(Tray()->isVisible());
    EXPECT_TRUE(ShowsNotRegistered());

    TheDialer().credentials() = {
        .userName = "alice", .password = "secret", .sipDomain = "sip.example.net"};
    Click(ctl::kRegisterButton);
    Registration(rtc::RegistrationState::Registering);
    EXPECT_TRUE(ShowsNotRegistered());
    EXPECT_EQ(Tray()->toolTip(), "Norvexa Softphone\nRegistering...");

    Registration(rtc::RegistrationState::Registered);
    EXPECT_TRUE(ShowsRegistered());
    EXPECT_EQ(Tray()->toolTip(), "Norvexa Softphone\nReady to call...");

    // Without a network nobody can call in, registered or not.
    platform.network.Report(NetworkChange::Lost);
    EXPECT_TRUE(ShowsNotRegistered());
    EXPECT_EQ(Tray()->toolTip(), "Norvexa Softphone\nNo network...");
    // When the network comes back the registered picture returns without a new registration event.
    platform.network.Report(NetworkChange::Back);
    EXPECT_TRUE(ShowsRegistered());

    Registration(rtc::RegistrationState::Rejected, 403);
    EXPECT_TRUE(ShowsNotRegistered());
    EXPECT_EQ(Tray()->toolTip(), "Norvexa Softphone\nInvalid User");
}

TEST_F(TrayIconTest, AClickBringsTheWindowBackWhetherMinimisedOrHidden) {
    // Member function pointers run both ways of putting the window away through the same checks.
    for (const auto putAway : {&QWidget::showMinimized, &QWidget::hide}) {
        (window.get()->*putAway)();
        emit Tray()->activated(QSystemTrayIcon::Trigger);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
    }
}

TEST(NoTrayTest, ADesktopWithoutATrayGetsNoIcon) {
    FakePlatform platform;
    DialerWindow window(platform.Services());
    EXPECT_EQ(window.findChild<QSystemTrayIcon*>(), nullptr);
}

}  // namespace
