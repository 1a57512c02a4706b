/*
 * Walks a first run of the dialer against the demo provider script, with a ModalDriver answering
 * the login and history dialogs. A number is keyed on the pad and called, and two digits sent in
 * the call must reach an RTP receiver at the far end. The provider then calls back and is
 * answered, the history opens, and logging off and closing must leave the credentials saved. The
 * fixture's members are built in order: the temporary home, the RTP receiver, the demo provider
 * sending media to the receiver's port, then the real services rooted in the home.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "data/call_log.h"
#include "support/clicks.h"
#include "support/loopback_http_server.h"
#include "support/modal_driver.h"
#include "support/qt_printers.h"
#include "support/real_services.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"
#include "ui/call_history_dialog.h"
#include "ui/control_ids.h"
#include "ui/dialer_window.h"
#include "ui/dialog_ids.h"

namespace {

const QString kDemoScript = QStringLiteral(NORVEXA_SOURCE_DIR "/tools/demo-provider/demo-provider");

// The demo provider of the README's run command, on ports of its own, its calls' media sent to
// `rtpPort` so that the test can see what reaches the far end.
class DemoProvider {
  public:
    // The SIP port comes from the free UDP ports and the HTTP port from the unused loopback ports,
    // both chosen at construction.
    explicit DemoProvider(quint16 rtpPort)
        : sipPort_(FreeLoopbackUdpPort()), httpPort_(UnusedLoopbackPort()) {
        environment_ = QProcessEnvironment::systemEnvironment();
        // The script keeps its state in this object's own temporary directory, passed to it
        // through NORVEXA_DEMO_DIR.
        environment_.insert("NORVEXA_DEMO_DIR", state_.path());
        // The media port is a third free UDP port; rtpPort is where call media is sent.
        started_ =
            Run({"start", "--sip-port", QString::number(sipPort_), "--http-port",
                 QString::number(httpPort_), "--media-port", QString::number(FreeLoopbackUdpPort()),
                 "--rtp-port", QString::number(rtpPort)});
    }
    // Stops the provider even if starting failed; the result is ignored.
    ~DemoProvider() { Run({"stop"}); }

    bool Started() const { return started_; }
    QString SipDomain() const { return QStringLiteral("127.0.0.1:%1").arg(sipPort_); }
    WebEndpoint AccountService() const { return {"http", "127.0.0.1", QString::number(httpPort_)}; }
    // Asks the provider to call the registered dialer; the call runs in the background.
    void CallTheDialer() {
        caller_.setProcessEnvironment(environment_);
        // Started without waiting; CallerFinishedWell collects the result later.
        caller_.start(kDemoScript, {"call"});
    }
    bool CallerFinishedWell() {
        // A process that has already exited is not waited for; otherwise the wait lasts up to 90
        // s.
        const bool finished =
            caller_.state() == QProcess::NotRunning || caller_.waitForFinished(90000);
        return finished && caller_.exitStatus() == QProcess::NormalExit && caller_.exitCode() == 0;
    }

  private:
    bool Run(const QStringList& arguments) {
        QProcess script;
        script.setProcessEnvironment(environment_);
        script.start(kDemoScript, arguments);
        // False if the script runs past 60 s or exits with a non-zero code.
        return script.waitForFinished(60000) && script.exitCode() == 0;
    }

    QTemporaryDir state_;
    quint16 sipPort_;
    quint16 httpPort_;
    QProcessEnvironment environment_;
    QProcess caller_;
    bool started_ = false;
};

class FirstRunWalk : public ::testing::Test {
  protected:
    // farEnd is declared before demo, so its port exists when demo is built.
    FirstRunWalk() : demo(farEnd.Port()) {}
    // The window is dropped before any member is destroyed, so it never outlives the services and
    // provider it uses.
    ~FirstRunWalk() override { window.reset(); }

    PlatformServices Services() {
        PlatformServices services = real.Services();
        services.provider.sipDomain = demo.SipDomain();
        services.provider.accountService = demo.AccountService();
        return services;
    }

    QString Text(int controlId) { return window->Text(controlId); }
    bool WaitForText(int controlId, const QString& text) {
        // Gives each expected text up to 30 s to appear.
        return QTest::qWaitFor([&] { return Text(controlId) == text; }, 30000);
    }
    QStringList Numbers(CallLog log) {
        QStringList numbers;
        for (const QString& entry : LoadCallLog(DataDirectory(real.DataFolder()), log).lines) {
            numbers.append(CallRecordNumber(entry));
        }
        return numbers;
    }

    QTemporaryDir home;
    RtpReceiver farEnd;
    DemoProvider demo;
    RealServices real{home.path()};
    ModalDriver driver;
    std::unique_ptr<DialerWindow> window;
};

TEST_F(FirstRunWalk, LogInCallSendDigitsAnswerReviewTheHistoryLogOffAndClose) {
    ASSERT_TRUE(demo.Started());
    // On each login dialog, fills in the demo credentials, ticks the save box and clicks login.
    driver.On("LoginDialog", [](QDialog& login) {
        login.findChild<QLineEdit*>(QLatin1StringView(login_ctl::kUserNameField))->setText("demo");
        login.findChild<QLineEdit*>(QLatin1StringView(login_ctl::kPasswordField))
            ->setText("demo1234");
        login.findChild<QCheckBox*>(QLatin1StringView(login_ctl::kSaveBox))->setChecked(true);
        ClickControl(login, login_ctl::kLoginButton);
    });
    // Starts at Dialled so that only the dialog handler can make it Received.
    CallLog historyOpenedOn = CallLog::Dialled;
    driver.On("CallHistoryDialog", [&](QDialog& history) {
        historyOpenedOn = static_cast<CallHistoryDialog&>(history).ShownLog();
        static_cast<CallHistoryDialog&>(history).saveAndClose();
    });

    window = std::make_unique<DialerWindow>(Services());
    window->show();
    ASSERT_TRUE(window->initialise());
    if (driver.Handled("LoginDialog") == 0) {
        // Without a sound card the dialer skips the login at start; LOGIN opens it.
        ClickControl(*window, ctl::kLoginButton);
    }
    ASSERT_EQ(driver.Handled("LoginDialog"), 1);
    ASSERT_TRUE(WaitForText(ctl::kStatusLabel, "Ready to call..."))
        << Text(ctl::kStatusLabel).toStdString();
    EXPECT_TRUE(WaitForText(ctl::kBalanceLabel, "Balance:25.00 USD"))
        << Text(ctl::kBalanceLabel).toStdString();

    // Keys 5, 5, 5, 1, 2, 3 and 4 on the pad build 5551234.
    for (const int key : {ctl::kKeyFive, ctl::kKeyFive, ctl::kKeyFive, ctl::kKeyOne, ctl::kKeyTwo,
                          ctl::kKeyThree, ctl::kKeyFour}) {
        ClickControl(*window, key);
    }
    EXPECT_EQ(Text(ctl::kNumberEdit), "5551234");
    ClickControl(*window, ctl::kPickupButton);
    ASSERT_TRUE(WaitForText(ctl::kCallStatusLabel, "Connected..."))
        << Text(ctl::kCallStatusLabel).toStdString();
    // A person presses keys once the call's audio flows, not in the instant it connects.
    EXPECT_TRUE(QTest::qWaitFor([&] { return farEnd.PacketCount() > 0; }, 30000));
    ClickControl(*window, ctl::kKeyFour);
    ClickControl(*window, ctl::kKeyPound);
    EXPECT_TRUE(QTest::qWaitFor([&] { return farEnd.CompletedEvents().size() >= 2; }, 30000));
    // The far end must see exactly two completed events, in order: 4 for the digit four and 11 for
    // pound, the code RFC 4733 gives to #.
    EXPECT_EQ(farEnd.CompletedEvents(), (std::vector<int>{4, 11}));

    // Overwrites the balance label, so the check after hanging up only passes if the balance is
    // fetched again.
    window->SetText(ctl::kBalanceLabel, "before the refresh");
    ClickControl(*window, ctl::kHangupLoggedInButton);
    ASSERT_TRUE(WaitForText(ctl::kCallStatusLabel, "Call Disconnected..."));
    EXPECT_TRUE(WaitForText(ctl::kBalanceLabel, "Balance:25.00 USD"))
        << Text(ctl::kBalanceLabel).toStdString();
    EXPECT_EQ(Numbers(CallLog::Dialled), QStringList{"5551234"});

    demo.CallTheDialer();
    ASSERT_TRUE(WaitForText(ctl::kCallStatusLabel, "Incoming...555"))
        << Text(ctl::kCallStatusLabel).toStdString();
    ClickControl(*window, ctl::kPickupButton);
    ASSERT_TRUE(WaitForText(ctl::kCallStatusLabel, "Connected..."));
    ClickControl(*window, ctl::kHangupLoggedInButton);
    ASSERT_TRUE(WaitForText(ctl::kCallStatusLabel, "Call Disconnected..."));
    // The demo's call command must end with exit code 0 after the hang-up.
    EXPECT_TRUE(demo.CallerFinishedWell());
    EXPECT_EQ(Numbers(CallLog::Received), QStringList{"555"});

    window->openRecentCalls();
    EXPECT_EQ(driver.Handled("CallHistoryDialog"), 1);
    // The history must open on the Received log after the incoming call.
    EXPECT_EQ(historyOpenedOn, CallLog::Received);

    ClickControl(*window, ctl::kLogoffButton);
    ASSERT_TRUE(WaitForText(ctl::kStatusLabel, "Logged off..."));
    ClickControl(*window, ctl::kCloseButton);
    // Closing accepts the window.
    EXPECT_EQ(window->result(), QDialog::Accepted);

    // The settings are read back from the INI file: user name, password, SIP domain and the save
    // flag "Y" from the ticked box.
    QSettings saved(real.settings.FilePath(), QSettings::IniFormat);
    EXPECT_EQ(saved.value("UserName").toString(), "demo");
    EXPECT_EQ(saved.value("Password1").toString(), "demo1234");
    EXPECT_EQ(saved.value("SIPIP").toString(), demo.SipDomain());
    EXPECT_EQ(saved.value("Save").toString(), "Y");
}

}  // namespace
