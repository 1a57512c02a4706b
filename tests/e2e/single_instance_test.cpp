/*
 * Starts copies of the dialer in one sandbox and checks how they share a single-instance lock and
 * a call-link socket in its runtime directory. A later start hands its sip: or tel: link to the
 * copy holding the lock and exits with 0. It shows the second-copy message only when it has no
 * link. A lock or socket left by a killed or closing copy is taken over. Results are read from the
 * sandbox's message log and number box texts.
 */
#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTest>

#include "platform/ui/app_identity.h"
#include "support/app_process.h"
#include "support/qt_printers.h"

namespace {

constexpr int kGenerousMs = 60000;
// Compared whole against each message-log entry, so a count of 1 means this box appeared exactly
// once.
const QString kSecondCopyMessage = QStringLiteral("NorvexaSoftphone|Another Instance is running");

TEST(SingleInstance, ASecondCopySaysSoOnceAndLeavesTheFirstRunning) {
    AppSandbox sandbox;
    AppProcess first(sandbox);
    ASSERT_TRUE(WaitUntilLockHeldBy(sandbox, first));

    AppProcess second(sandbox);
    ASSERT_TRUE(second.WaitForExit(kGenerousMs));
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(sandbox.Messages().count(kSecondCopyMessage), 1)
        << sandbox.Messages().join('\n').toStdString();
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(SingleInstanceLockOwner(sandbox), first.Pid());
}

TEST(SingleInstance, ALockLeftByACrashedCopyDoesNotBlockTheNextStart) {
    AppSandbox sandbox;
    AppProcess crashed(sandbox);
    ASSERT_TRUE(WaitUntilLockHeldBy(sandbox, crashed));
    // Killed outright, the copy leaves its lock behind; the next start must still take the lock
    // without showing the second-copy box.
    crashed.Kill();

    AppProcess next(sandbox);
    EXPECT_TRUE(WaitUntilLockHeldBy(sandbox, next));
    EXPECT_TRUE(next.IsRunning());
    EXPECT_EQ(sandbox.Messages().count(kSecondCopyMessage), 0);
}

// Waits, with a generous bound, until the number box of the dialer in `sandbox` shows `number`.
bool NumberBoxShows(const AppSandbox& sandbox, const QString& number) {
    return QTest::qWaitFor(
        [&] {
            const QStringList texts = sandbox.NumberBoxTexts();
            // Only the latest text counts, since each handed link replaces the last; an empty list
            // means nothing was shown yet.
            return !texts.isEmpty() && texts.last() == number;
        },
        kGenerousMs);
}

// Starts the dialer with `arguments` while `first` runs; true when it ended at once and quietly.
bool LaterStartEndsQuietly(const AppSandbox& sandbox, const QStringList& arguments) {
    // Exit code 0 is expected both when a link was handed over and when no link was given.
    AppProcess later(sandbox, arguments);
    return later.WaitForExit(kGenerousMs) && later.ExitCode() == 0;
}

TEST(SingleInstance, ALaterStartWithALinkHandsItsNumberToTheFirstCopy) {
    AppSandbox sandbox;
    AppProcess first(sandbox);
    ASSERT_TRUE(WaitUntilLockHeldBy(sandbox, first));

    ASSERT_TRUE(LaterStartEndsQuietly(sandbox, {"sip:5551234@example.net"}));
    EXPECT_TRUE(NumberBoxShows(sandbox, "5551234"))
        << sandbox.NumberBoxTexts().join('\n').toStdString();
    // A tel: link keeps only its plus sign and digits, so +1-555-1234 shows as +15551234.
    ASSERT_TRUE(LaterStartEndsQuietly(sandbox, {"tel:+1-555-1234"}));
    EXPECT_TRUE(NumberBoxShows(sandbox, "+15551234"))
        << sandbox.NumberBoxTexts().join('\n').toStdString();
    EXPECT_EQ(sandbox.Messages().count(kSecondCopyMessage), 0);

    // Without a link a later start still says that a copy runs.
    ASSERT_TRUE(LaterStartEndsQuietly(sandbox, {}));
    EXPECT_EQ(sandbox.Messages().count(kSecondCopyMessage), 1)
        << sandbox.Messages().join('\n').toStdString();
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(sandbox.NumberBoxTexts().last(), "+15551234");
}

TEST(SingleInstance, TheFirstCopyTellsWhyALinkCannotBeCalled) {
    AppSandbox sandbox;
    AppProcess first(sandbox);
    ASSERT_TRUE(WaitUntilLockHeldBy(sandbox, first));

    ASSERT_TRUE(LaterStartEndsQuietly(sandbox, {"mailto:alice@example.net"}));
    // A link of another scheme is refused by the first copy, which shows the box below, while the
    // later start still exits quietly.
    const QString refused = QStringLiteral(
        "NorvexaSoftphone|This link cannot be called: it is not a phone number or a SIP address.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return sandbox.Messages().contains(refused); }, kGenerousMs))
        << sandbox.Messages().join('\n').toStdString();
    EXPECT_EQ(sandbox.Messages().count(kSecondCopyMessage), 0);
    EXPECT_TRUE(first.IsRunning());
}

TEST(SingleInstance, AFirstStartWithALinkShowsItsNumber) {
    AppSandbox sandbox;
    // With no copy running, the starting copy shows the link's number itself: tel:555-1234 becomes
    // 5551234.
    AppProcess first(sandbox, {"tel:555-1234"});
    EXPECT_TRUE(NumberBoxShows(sandbox, "5551234"))
        << sandbox.NumberBoxTexts().join('\n').toStdString();
    EXPECT_TRUE(first.IsRunning());
}

// A copy killed outright leaves its socket behind: the copy after it listens in its place.
TEST(SingleInstance, ALinkReachesTheCopyThatFollowedACrashedOne) {
    AppSandbox sandbox;
    AppProcess crashed(sandbox);
    ASSERT_TRUE(WaitUntilLockHeldBy(sandbox, crashed));
    ASSERT_TRUE(LaterStartEndsQuietly(sandbox, {"sip:111@example.net"}));
    ASSERT_TRUE(NumberBoxShows(sandbox, "111"));
    crashed.Kill();

    AppProcess next(sandbox);
    ASSERT_TRUE(WaitUntilLockHeldBy(sandbox, next));
    ASSERT_TRUE(LaterStartEndsQuietly(sandbox, {"sip:222@example.net"}));
    EXPECT_TRUE(NumberBoxShows(sandbox, "222"))
        << sandbox.NumberBoxTexts().join('\n').toStdString();
    EXPECT_EQ(sandbox.Messages().count(kSecondCopyMessage), 0);
}

// The copy that holds the lock closes while a later start hands it a link: the later start is
// the dialer then, with the link's number.
TEST(SingleInstance, ALinkForACopyThatIsClosingStartsTheDialer) {
    AppSandbox sandbox;
    const QString runtime = sandbox.RuntimeDirectory() + QLatin1Char('/');
    // The test plays the closing copy itself, holding the lock and listening on the call-link
    // socket under the names the dialer uses.
    QLockFile closing(runtime + AppIdentity::kSingleInstanceName + QStringLiteral(".lock"));
    ASSERT_TRUE(closing.tryLock(0));
    QLocalServer closingSocket;
    ASSERT_TRUE(closingSocket.listen(runtime + AppIdentity::kCallLinkSocketName));

    AppProcess later(sandbox, {"tel:5551234"});
    ASSERT_TRUE(closingSocket.waitForNewConnection(kGenerousMs));
    std::unique_ptr<QLocalSocket> connection(closingSocket.nextPendingConnection());
    // Once the later start connects, the lock and socket are dropped and the connection is aborted
    // unanswered; the later start must then take the lock and show the number itself.
    closing.unlock();
    closingSocket.close();
    connection->abort();

    EXPECT_TRUE(WaitUntilLockHeldBy(sandbox, later));
    EXPECT_TRUE(NumberBoxShows(sandbox, "5551234"))
        << sandbox.NumberBoxTexts().join('\n').toStdString();
    EXPECT_EQ(sandbox.Messages().count(kSecondCopyMessage), 0);
}

}  // namespace
