#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>

#include "platform/network/netlink_network_watch.h"
#include "support/real_engine_window.h"
#include "support/sipp_process.h"

namespace {

// Runs `ip` (or another command) and tells whether it succeeded.
bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool Ip(const QString& arguments) {
    return Run("ip", arguments.split(' '));
}

// The test's process moves into a network namespace of its own, before anything opens a socket,
// and a second, named namespace holds the registrar; a veth pair joins them. Nothing the test
// sends leaves the two. Both go away with the test, whatever its outcome.
class NetworkOfItsOwn {
  protected:
    NetworkOfItsOwn()
        : registrarNamespace_(QStringLiteral("norvexa-registrar-%1").arg(::getpid())),
          original_(::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC)) {
        Ip("netns del " + registrarNamespace_);  // left over by a run that crashed
        moved_ = ::geteuid() == 0 && original_ >= 0 && ::unshare(CLONE_NEWNET) == 0;
        ready_ = moved_ && Ip("netns add " + registrarNamespace_) && Ip("link set lo up") &&
                 Ip("link add nvx-dialer type veth peer name nvx-registrar netns " +
                    registrarNamespace_) &&
                 Run("sysctl", {"-qw", "net.ipv4.conf.nvx-dialer.promote_secondaries=1"}) &&
                 Ip("addr add 10.203.0.2/24 dev nvx-dialer") && Ip("link set nvx-dialer up") &&
                 InRegistrar("addr add 10.203.0.1/24 dev nvx-registrar") &&
                 InRegistrar("link set nvx-registrar up") && InRegistrar("link set lo up");
    }
    ~NetworkOfItsOwn() {
        if (moved_) {
            ::setns(original_, CLONE_NEWNET);
        }
        if (original_ >= 0) {
            ::close(original_);
        }
        Ip("netns del " + registrarNamespace_);
    }

    bool InRegistrar(const QString& arguments) {
        return Ip("-n " + registrarNamespace_ + " " + arguments);
    }

    QString registrarNamespace_;
    bool ready_ = false;

  private:
    int original_ = -1;
    bool moved_ = false;
};

class NetworkChangeEndToEnd : public NetworkOfItsOwn, public RealEngineWindowTest {
  protected:
    // The dialer lets go of the watch as it goes: it must go before the watch does.
    ~NetworkChangeEndToEnd() override { window.reset(); }

    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "network namespaces need root";
        }
        ASSERT_TRUE(ready_) << "could not set up the network namespaces";
        watch = std::make_unique<NetlinkNetworkWatch>();
        networkWatch = watch.get();
    }

    SippOptions Registrar(const QString& scenario = "provider_answers.xml") const {
        SippOptions options;
        options.scenario = SippProcess::Scenario(scenario);
        options.keys = {{"rtp_port", "4000"}};
        options.extraArguments = {"-rtp_echo"};
        options.localAddress = "10.203.0.1";
        options.port = 5060;
        options.networkNamespace = registrarNamespace_;
        return options;
    }

    // Whether the registrar got a `method` request whose Contact is at `address`.
    static bool Sent(const SippProcess& registrar, const QString& method, const QString& address) {
        return registrar.Messages().contains(QRegularExpression(
            "^" + method + " sip:[^\\r\\n]*\\r?\\n(?:[^\\r\\n]+\\r?\\n)*?Contact: [^\\r\\n]*@" +
                QRegularExpression::escape(address) + ":",
            QRegularExpression::MultilineOption));
    }

    static bool RegisteredFrom(const SippProcess& registrar, const QString& address) {
        return Sent(registrar, "REGISTER", address);
    }

    QString Status() { return Text(ctl::kStatusLabel); }

    void LogIn(const SippProcess& registrar) {
        StartWindow("alice", "secret", registrar.Address());
        Click(ctl::kRegisterButton);
        ASSERT_TRUE(WaitFor([&] { return Status() == "Ready to call..."; }))
            << Status().toStdString() << registrar.Diagnostics();
    }

    // Another address on the same network: the old one goes, the new one takes its place.
    static void Move(const QString& from, const QString& to) {
        ASSERT_TRUE(Ip("addr add " + to + "/24 dev nvx-dialer"));
        ASSERT_TRUE(Ip("addr del " + from + "/24 dev nvx-dialer"));
    }

    std::unique_ptr<NetlinkNetworkWatch> watch;
};

TEST_F(NetworkChangeEndToEnd, TheDialerFollowsItsAddressAndNamesALostNetwork) {
    SippProcess registrar(Registrar());
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    ASSERT_NO_FATAL_FAILURE(LogIn(registrar));
    ASSERT_TRUE(RegisteredFrom(registrar, "10.203.0.2")) << registrar.Diagnostics();

    ASSERT_NO_FATAL_FAILURE(Move("10.203.0.2", "10.203.0.3"));
    ASSERT_TRUE(WaitFor([&] { return RegisteredFrom(registrar, "10.203.0.3"); }))
        << Status().toStdString() << registrar.Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Status() == "Ready to call..."; })) << Status().toStdString();

    // No address left and no route: the dialer says so instead of blaming the account.
    ASSERT_TRUE(Ip("addr del 10.203.0.3/24 dev nvx-dialer"));
    ASSERT_TRUE(WaitFor([&] { return Status() == "No network..."; })) << Status().toStdString();
    EXPECT_TRUE(window->Control(ctl::kLogoffButton)->isVisible());

    // Back, from yet another address.
    ASSERT_TRUE(Ip("addr add 10.203.0.4/24 dev nvx-dialer"));
    ASSERT_TRUE(WaitFor([&] { return RegisteredFrom(registrar, "10.203.0.4"); }))
        << Status().toStdString() << registrar.Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Status() == "Ready to call..."; })) << Status().toStdString();
    EXPECT_TRUE(window->dialer().registered());
    QStringList boxes = platform.journal.Matching("box:");
    boxes.removeAll("box:Please check your sound card driver");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

TEST_F(NetworkChangeEndToEnd, ACallInProgressGoesOnFromTheNewAddress) {
    SippProcess registrar(Registrar("provider_answers_reinvites.xml"));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    ASSERT_NO_FATAL_FAILURE(LogIn(registrar));
    window->SetText(ctl::kNumberEdit, "5551234");
    Click(ctl::kPickupButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Connected..."; }))
        << Text(ctl::kCallStatusLabel).toStdString() << registrar.Diagnostics();

    ASSERT_NO_FATAL_FAILURE(Move("10.203.0.2", "10.203.0.3"));
    // The call's dialog is re-invited with a Contact at the new address.
    ASSERT_TRUE(WaitFor([&] { return Sent(registrar, "INVITE", "10.203.0.3"); }))
        << registrar.Diagnostics();
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Connected...");
    EXPECT_EQ(window->dialer().phase(), CallPhase::Connected);

    Click(ctl::kHangupLoggedInButton);
    ASSERT_TRUE(WaitFor([&] { return registrar.Messages().contains("BYE sip:"); }))
        << registrar.Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return window->dialer().phase() == CallPhase::Idle; }));
}

}  // namespace
