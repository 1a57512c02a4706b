/*
 * Tests the local socket channel that a later start uses to pass a call link to the copy already
 * running. LocalCallLinkServer listens on a socket path and hands each link to the callback given
 * to Watch. HandCallLinkToRunningCopy connects and sends one link, giving up after its time bound.
 * HandOver runs the sending side on a second thread while this thread spins Qt's event loop, which
 * the server needs in order to accept. The tests check that links arrive unchanged and in order
 * even before Watch, that a stale socket is replaced with owner-only permissions, and that the
 * time bound holds.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <future>

#include "platform/shell/local_call_link_channel.h"
#include "support/qt_printers.h"

namespace {

using namespace std::chrono_literals;

// Upper bound in milliseconds for every wait, well above the 20 s and 300 ms hand-over bounds, so
// a slow machine does not fail the tests.
constexpr int kGenerousMs = 30000;

// Hands `link` over from another thread, as a later start would, while this one serves.
bool HandOver(const QString& socketPath, const QString& link) {
    // std::launch::async forces a new thread. Sending on this thread would block the event loop
    // the server needs to accept the connection.
    auto sent = std::async(std::launch::async,
                           [=] { return HandCallLinkToRunningCopy(socketPath, link, 20s); });
    // qWaitFor processes events between polls, and wait_for(0s) only checks whether the sender has
    // finished without blocking.
    const bool answered = QTest::qWaitFor(
        [&] { return sent.wait_for(0s) == std::future_status::ready; }, kGenerousMs);
    // If the wait runs out, get() is skipped. The future from std::async still blocks in its
    // destructor until the sending thread ends.
    return answered && sent.get();
}

// What a copy killed outright leaves: a socket file nobody listens on.
void LeaveStaleSocket(const QString& path) {
    // Binds a socket without ever listening and then closes it, which leaves the socket file on
    // disk with nothing behind it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    // The address was zero-filled, so requiring strictly fewer bytes than sun_path keeps a
    // terminating null after the copied name.
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof(address.sun_path));
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
}

class CallLinkChannelTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // `dir` is declared first, so it is constructed before `path` reads its folder.
    const QString path = dir.filePath("links.socket");
};

TEST_F(CallLinkChannelTest, LinksReachTheWatcherAsSentAndInOrderEvenBeforeItWatches) {
    LocalCallLinkServer server(path);
    ASSERT_TRUE(server.Listen());
    // Line breaks and escapes are the link's own: the channel neither splits nor resolves them.
    const QStringList links = {"sip:5551234@example.net", "tel:555%0A1234\nsecond line",
                               QString::fromUtf8("sip:j\xC3\xBCrgen@example.net")};
    for (const QString& link : links) {
        ASSERT_TRUE(HandOver(path, link)) << link.toStdString();
    }
    QStringList received;
    server.Watch([&](const QString& link) { received << link; });
    // Links handed over before Watch was called must still be delivered once a watcher exists.
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == links.size(); }, kGenerousMs));
    EXPECT_EQ(received, links);

    // A link sent after Watch is delivered directly.
    ASSERT_TRUE(HandOver(path, "tel:42"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == links.size() + 1; }, kGenerousMs));
    EXPECT_EQ(received.last(), "tel:42");
}

TEST_F(CallLinkChannelTest, TheSocketOfACrashedCopyIsReplacedAndOpenToTheUserAlone) {
    LeaveStaleSocket(path);
    LocalCallLinkServer server(path);
    ASSERT_TRUE(server.Listen());
    // Masks the group and other read/write bits; none may be set on the new socket file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QStringList received;
    server.Watch([&](const QString& link) { received << link; });
    ASSERT_TRUE(HandOver(path, "tel:42"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == QStringList{"tel:42"}; }, kGenerousMs));
}

TEST_F(CallLinkChannelTest, WithNobodyListeningTheHandOverGivesUpAtItsBound) {
    // Runs once with no socket file and once with a stale one; neither case may succeed.
    for (const bool stale : {false, true}) {
        if (stale) {
            LeaveStaleSocket(path);
        }
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_FALSE(HandCallLinkToRunningCopy(path, "tel:42", 300ms)) << "stale " << stale;
        // At least 300 ms shows the hand-over keeps trying until its bound rather than failing at
        // the first refused connection.
        EXPECT_GE(elapsed.elapsed(), 300);
        EXPECT_LT(elapsed.elapsed(), kGenerousMs);
    }
}

}  // namespace
