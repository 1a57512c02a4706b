#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/network/logind_sleep_watch.h"
#include "platform/network/network_snapshot.h"

namespace {

struct ChangeCase {
    const char* name;
    NetworkSnapshot before;
    NetworkSnapshot after;
    std::optional<NetworkChange> change;
};

class NetworkChangeRuleTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(NetworkChangeRuleTest, NamesWhatARegistrationMustAnswer) {
    EXPECT_EQ(ChangeBetween(GetParam().before, GetParam().after), GetParam().change);
}

const NetworkSnapshot kWifi{{"192.168.1.20"}, true};
const NetworkSnapshot kNothing{{}, false};

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkChangeRuleTest,
    ::testing::Values(
        ChangeCase{"Unchanged", kWifi, kWifi, std::nullopt},
        ChangeCase{"EverythingGone", kWifi, kNothing, NetworkChange::Lost},
        ChangeCase{"Back", kNothing, kWifi, NetworkChange::Back},
        ChangeCase{"StillNothing", kNothing, kNothing, std::nullopt},
        ChangeCase{"NewAddress", kWifi, {{"10.0.0.7"}, true}, NetworkChange::AddressChanged},
        ChangeCase{"SecondAddress",
                   kWifi,
                   {{"10.0.0.7", "192.168.1.20"}, true},
                   NetworkChange::AddressChanged},
        ChangeCase{"RouteGoneAddressKept",
                   kWifi,
                   {{"192.168.1.20"}, false},
                   NetworkChange::AddressChanged},
        // Loopback with a default route through it still reaches a registrar there.
        ChangeCase{"OnlyARouteLeft", kWifi, {{}, true}, NetworkChange::AddressChanged},
        ChangeCase{"RouteComesBack", kNothing, {{}, true}, NetworkChange::Back}),
    [](const auto& info) { return std::string(info.param.name); });

// A bus of the test's own, with a daemon of its own, ended by its process id.
class PrivateBus {
  public:
    bool Start() {
        const QString config = directory_.filePath("bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        file.write(QStringLiteral("<busconfig><type>session</type>"
                                  "<listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                  "<policy context=\"default\"><allow send_destination=\"*\"/>"
                                  "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy>"
                                  "</busconfig>")
                       .arg(directory_.path())
                       .toUtf8());
        file.close();
        daemon_.start("dbus-daemon", {"--config-file=" + config, "--print-address", "--nofork"});
        if (!daemon_.waitForStarted() ||
            !QTest::qWaitFor([this] { return daemon_.canReadLine(); }, 20000)) {
            return false;
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        return !address_.isEmpty();
    }
    ~PrivateBus() {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }
    QString Address() const { return address_; }

  private:
    QTemporaryDir directory_;
    QProcess daemon_;
    QString address_;
};

TEST(LogindSleepWatchTest, HearsTheWakeUpThatLogindAnnouncesOnTheBus) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Start());
    // The announcer holds logind's name, as logind does on the system bus.
    QDBusConnection logind = QDBusConnection::connectToBus(bus.Address(), "test-logind");
    ASSERT_TRUE(logind.isConnected());
    ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));

    LogindSleepWatch watch(bus.Address());
    ASSERT_TRUE(watch.Listening());
    int resumes = 0;
    watch.Watch([&resumes] { ++resumes; });
    auto announce = [&logind](bool goingToSleep) {
        QDBusMessage signal = QDBusMessage::createSignal(
            "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
        signal << goingToSleep;
        logind.send(signal);
    };
    // The watch learns who owns the name a moment after it subscribes: announced again until
    // heard.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            announce(true);
            announce(false);
            return resumes > 0;
        },
        20000));
    watch.Watch(nullptr);
    QDBusConnection::disconnectFromBus("test-logind");
}

TEST(LogindSleepWatchTest, WithoutABusItHearsNothingAndDoesNotFail) {
    LogindSleepWatch watch(QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_FALSE(watch.Listening());
}

}  // namespace
