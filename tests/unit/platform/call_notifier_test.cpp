/*
 * Tests FreedesktopCallNotifier against a fake desktop notification server on a private D-Bus bus.
 * NotificationServer exports the notification interface's methods and signals, records every
 * Notify and CloseNotification, and can hold its Notify replies back to act like a slow server.
 * The fixture starts the bus, then the server, then the notifier, and collects each choice the
 * notifier reports. The tests cover what a call notification shows, how button clicks map to
 * choices, that clicks on other ids are ignored, closing a notification whose id arrives late, and
 * a server that appears after the notifier.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTest>
#include <optional>

#include "platform/desktop/freedesktop_call_notifier.h"
#include "support/private_bus.h"

namespace {

// Bound in milliseconds for each wait on the bus.
constexpr int kBoundMs = 20000;

// A notification server as a desktop runs one: it records what it is asked to show and close,
// and the test clicks the notifications' buttons through it. It may hold its answers back, as a
// busy server does.
class NotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    // One Notify call as received, with `id` being the id the server handed back.
    struct Shown {
        uint id = 0;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = -1;
    };

    // Takes the notification server's name on the bus at `address`.
    bool Start(const QString& address) {
        // A named connection, so the destructor can drop it by the same name.
        bus_ = QDBusConnection::connectToBus(address, kConnectionName);
        // Short-circuits: the object is exported only on a live connection, and the service name
        // is taken only after the object exists, so a client that sees the name finds the methods.
        return bus_.isConnected() &&
               bus_.registerObject(
                   QStringLiteral("/org/freedesktop/Notifications"), this,
                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
               bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~NotificationServer() override { QDBusConnection::disconnectFromBus(kConnectionName); }

    // Emits ActionInvoked and then NotificationClosed with the dismissed-by-user reason, in that
    // order.
    void Click(uint id, const QString& actionKey) {
        emit ActionInvoked(id, actionKey);
        emit NotificationClosed(id, kDismissedByUser);
    }
    // Answers every Notify held back.
    void ReleaseAnswers() {
        // Each held call gets its reply now, carrying the id Notify chose when it was called.
        for (const auto& [call, id] : held_) {
            bus_.send(call.createReply(id));
        }
        held_.clear();
    }

    QList<Shown> shown;
    QList<uint> closed;
    bool holdAnswers = false;

  public slots:
    uint Notify(const QString& /*appName*/, uint replacesId, const QString& /*appIcon*/,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        // Replacing keeps the old id; otherwise ids count up from 41, so the first notification is
        // 41 and the next is 42.
        const uint id = replacesId != 0 ? replacesId : nextId_++;
        shown.append({id, replacesId, summary, body, actions, hints, expireTimeout});
        if (holdAnswers) {
            // With a delayed reply, Qt discards the return value; the saved message is answered
            // later by ReleaseAnswers.
            setDelayedReply(true);
            held_.append({message(), id});
        }
        return id;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

  signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

  private:
    static constexpr uint kDismissedByUser = 2;
    inline static const QString kConnectionName = QStringLiteral("test-notification-server");
    // Starts with an empty name and is replaced by the real connection in Start.
    QDBusConnection bus_{QString()};
    QList<std::pair<QDBusMessage, uint>> held_;
    uint nextId_ = 41;
};

class CallNotifierTest : public ::testing::Test {
  protected:
    // Order matters: the server needs the bus address, and the notifier is built last so the
    // server already holds its name.
    void SetUp() override {
        ASSERT_TRUE(bus.Start());
        ASSERT_TRUE(server.Start(bus.Address()));
        notifier.emplace(bus.Address());
        notifier->Watch([this](CallNotificationChoice choice) { choices.append(choice); });
    }
    // Destroys the notifier explicitly before the server and bus members are torn down.
    void TearDown() override { notifier.reset(); }

    // Shows a call from `caller` and waits until the server has it on show.
    NotificationServer::Shown ShowCall(const QString& caller) {
        // Counts notifications before showing, so a repeated call is recognised by growth rather
        // than by content.
        const qsizetype before = server.shown.size();
        notifier->ShowIncomingCall(caller);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.shown.size() > before; }, kBoundMs));
        // value() returns a default Shown instead of failing if the wait timed out and nothing
        // arrived.
        return server.shown.value(server.shown.size() - 1);
    }

    PrivateBus bus;
    NotificationServer server;
    std::optional<FreedesktopCallNotifier> notifier;
    QList<CallNotificationChoice> choices;
};

TEST_F(CallNotifierTest, ShowsTheCallerWithAnswerAndDeclineUntilTheDialerTakesItAway) {
    const NotificationServer::Shown shown = ShowCall(QStringLiteral("5551234"));
    EXPECT_EQ(shown.summary, "5551234");
    EXPECT_EQ(shown.body, "Incoming call");
    EXPECT_EQ(shown.actions, QStringList({"answer", "Answer", "decline", "Decline"}));
    // Critical and never expiring: a ringing call does not fade out on its own.
    EXPECT_EQ(shown.hints.value("urgency").toInt(), 2);
    EXPECT_EQ(shown.expireTimeout, 0);

    notifier->Close();
    // Close must ask the server to close exactly the id it was given.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed == QList<uint>{shown.id}; }, kBoundMs));
}

TEST_F(CallNotifierTest, ACallerWithoutANameIsShownAsUnknown) {
    EXPECT_EQ(ShowCall(QString()).summary, "Unknown caller");
}

struct ChoiceCase {
    const char* actionKey;
    const char* otherActionKey;
    CallNotificationChoice choice;
};

// Lets gtest print a case by its action key.
void PrintTo(const ChoiceCase& entry, std::ostream* out) {
    *out << entry.actionKey;
}

class CallNotifierChoiceTest : public CallNotifierTest,
                               public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CallNotifierChoiceTest, TheButtonClickedOnTheCallsNotificationReachesTheDialer) {
    const uint id = ShowCall(QStringLiteral("555")).id;
    // The server tells every client of every click: another program's notification is not ours.
    server.Click(id + 100, QString::fromLatin1(GetParam().otherActionKey));
    server.Click(id, QString::fromLatin1(GetParam().actionKey));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !choices.isEmpty(); }, kBoundMs));
    EXPECT_EQ(choices.first(), GetParam().choice);
}

// Names each instance after its action key, giving the suffixes "answer" and "decline".
INSTANTIATE_TEST_SUITE_P(
    Buttons, CallNotifierChoiceTest,
    ::testing::Values(ChoiceCase{"answer", "decline", CallNotificationChoice::Answer},
                      ChoiceCase{"decline", "answer", CallNotificationChoice::Decline}),
    [](const auto& info) { return std::string(info.param.actionKey); });

TEST_F(CallNotifierTest, ACallOverBeforeTheServerAnsweredIsTakenAwayWhenItAnswers) {
    // With answers held, Close runs before the notifier knows the id; the server must still
    // receive a close for that id once it answers.
    server.holdAnswers = true;
    const uint id = ShowCall(QStringLiteral("555")).id;
    notifier->Close();
    server.holdAnswers = false;
    server.ReleaseAnswers();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed == QList<uint>{id}; }, kBoundMs));

    // A click on it before the server took it away answers nothing; the next call's does.
    server.Click(id, QStringLiteral("answer"));
    server.Click(ShowCall(QStringLiteral("556")).id, QStringLiteral("decline"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !choices.isEmpty(); }, kBoundMs));
    EXPECT_EQ(choices.first(), CallNotificationChoice::Decline);
}

// No notification server holds its name on this bus at first, so the first call and Close must not
// fail.
TEST(CallNotifierWithoutServerTest, ShowsNothingAndWorksOnceAServerStarts) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Start());
    FreedesktopCallNotifier notifier(bus.Address());
    notifier.ShowIncomingCall(QStringLiteral("555"));
    notifier.Close();

    // The desktop's server starts later (or is started on demand): the next call is shown.
    NotificationServer server;
    ASSERT_TRUE(server.Start(bus.Address()));
    notifier.ShowIncomingCall(QStringLiteral("556"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !server.shown.isEmpty() && server.shown.last().summary == "556"; }, kBoundMs));
    // The id is read from the second call's notification, because the first call was never shown.
    const uint id = server.shown.last().id;
    notifier.Close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed.contains(id); }, kBoundMs));
}

}  // namespace

#include "call_notifier_test.moc"
