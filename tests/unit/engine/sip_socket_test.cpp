/*
 * Tests that IsStreamConnectedTo and FindStreamsConnectedTo recognise this process's TCP stream to
 * a loopback server. The fixture binds the server to port 0, reads back the port the kernel chose,
 * and connects the client to it. The client must be found by that port together with the address
 * or a host name. It must not be found for another address or port, and neither the listening
 * socket, a connected datagram socket nor a closed descriptor may be found.
 */
#include "platform/rtc/sip_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

// A socket of this process, closed when the test is done with it.
struct OwnSocket {
    // If socket() fails, descriptor is -1, and Close then does nothing.
    explicit OwnSocket(int type) : descriptor(::socket(AF_INET, type, 0)) {}
    ~OwnSocket() { Close(); }
    void Close() {
        if (descriptor >= 0) {
            ::close(descriptor);
            // Resetting to -1 stops the destructor from closing, after an explicit Close, a
            // descriptor number the process may have handed out again.
            descriptor = -1;
        }
    }
    int descriptor;
};

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The result of getsockname is not checked. If it fails, address stays zeroed and the port read is
// 0.
int LocalPort(int descriptor) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A server listening on a free port of 127.0.0.1, and this process connected to it: the
// engine's connection to its provider.
class StreamToServer : public testing::Test {
  protected:
    void SetUp() override {
        // Port 0 lets the kernel pick a free port, so tests do not clash over a fixed one.
        const sockaddr_in any = Loopback(0);
        ASSERT_EQ(::bind(server.descriptor, reinterpret_cast<const sockaddr*>(&any), sizeof any),
                  0);
        // A backlog of 1 is enough: the client's connect completes into the backlog, and the test
        // never calls accept.
        ASSERT_EQ(::listen(server.descriptor, 1), 0);
        port = LocalPort(server.descriptor);
        const sockaddr_in to = Loopback(port);
        ASSERT_EQ(::connect(client.descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof to),
                  0);
    }

    // Searches every stream for the endpoint and checks that the client's descriptor is among
    // those found.
    bool Found(const SipServerEndpoint& endpoint) {
        const auto found = FindStreamsConnectedTo({endpoint});
        return std::find(found.begin(), found.end(), client.descriptor) != found.end();
    }

    OwnSocket server{SOCK_STREAM};
    OwnSocket client{SOCK_STREAM};
    int port = 0;
};

}  // namespace

TEST_F(StreamToServer, IsFoundByTheServersPortAndAddressOrName) {
    // A host name as well as the literal address must match when the port is the server's.
    for (const char* host : {"127.0.0.1", "sip.example.net"}) {
        EXPECT_TRUE(IsStreamConnectedTo(client.descriptor, {host, port})) << host;
        EXPECT_TRUE(Found({host, port})) << host;
    }
}

TEST_F(StreamToServer, IsNotTakenForAnotherServerOrTheListeningSocket) {
    EXPECT_FALSE(Found({"127.0.0.2", port}));
    EXPECT_FALSE(Found({"127.0.0.1", port + 1}));
    // The listening socket owns the port locally but has no peer, so it must not count as
    // connected.
    EXPECT_FALSE(IsStreamConnectedTo(server.descriptor, {"127.0.0.1", port}));
    OwnSocket datagrams(SOCK_DGRAM);
    const sockaddr_in to = Loopback(port);
    ASSERT_EQ(::connect(datagrams.descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof to),
              0);
    // A datagram socket connected to the same address and port is not a stream and must be
    // rejected.
    EXPECT_FALSE(IsStreamConnectedTo(datagrams.descriptor, {"127.0.0.1", port}));
}

TEST_F(StreamToServer, IsNoLongerFoundOnceClosed) {
    // The number is kept so it can be checked after Close has set the fixture's copy to -1.
    const int closed = client.descriptor;
    client.Close();
    EXPECT_FALSE(IsStreamConnectedTo(closed, {"127.0.0.1", port}));
    // No stream of this process to the server remains; the pending connection was never accepted,
    // so it has no descriptor here.
    EXPECT_TRUE(FindStreamsConnectedTo({{"127.0.0.1", port}}).empty());
}
