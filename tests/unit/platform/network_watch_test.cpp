/*
 * Tests two sources of network events. ChangeBetween compares two NetworkSnapshots (the addresses
 * held and whether a default route exists) and names the change a registration must react to, or
 * none. LogindSleepWatch subscribes on a D-Bus bus to logind's PrepareForSleep signal and calls
 * its watcher on resume. The sleep test uses a private bus on which a second connection holds
 * logind's name and sends that signal.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>

#include "platform/network/logind_sleep_watch.h"
#include "platform/network/network_snapshot.h"
#include "support/private_bus.h"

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

// One address with a default route; kNothing has neither.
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
    // Sends PrepareForSleep from the object path and interface logind uses, with the flag as its
    // single argument.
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
    // Clears the callback, which captures `resumes` by reference, before `resumes` (declared after
    // `watch`) is destroyed.
    watch.Watch(nullptr);
    QDBusConnection::disconnectFromBus("test-logind");
}

TEST(LogindSleepWatchTest, WithoutABusItHearsNothingAndDoesNotFail) {
    // No bus exists at this path, so subscribing fails.
    LogindSleepWatch watch(QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_FALSE(watch.Listening());
}

}  // namespace
