#include "platform/rtc/sip_socket.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

int BoundPort(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return 0;
}

bool IsSocketOfType(int descriptor, int wanted) {
    int type = 0;
    socklen_t typeLength = sizeof type;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 && type == wanted;
}

// Whether `peer` is the address `host` names; true when `host` is a name rather than an address
// (the port alone then tells the server's connection from others).
bool IsAddressOf(const sockaddr_storage& peer, const std::string& host) {
    if (peer.ss_family == AF_INET) {
        in_addr address{};
        return ::inet_pton(AF_INET, host.c_str(), &address) != 1 ||
               reinterpret_cast<const sockaddr_in&>(peer).sin_addr.s_addr == address.s_addr;
    }
    if (peer.ss_family == AF_INET6) {
        in6_addr address{};
        return ::inet_pton(AF_INET6, host.c_str(), &address) != 1 ||
               std::memcmp(&reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, &address,
                           sizeof address) == 0;
    }
    return false;
}

// Calls `visit` with each of this process's descriptors until it returns true; false when the
// system does not let a process list its own descriptors.
bool ForEachOwnDescriptor(const std::function<bool(int)>& visit) {
    // The engine does not tell which descriptors its SIP sockets are; the process's own list of
    // descriptors does.
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (descriptors == nullptr) {
        return false;
    }
    while (const dirent* entry = ::readdir(descriptors)) {
        char* end = nullptr;
        const long descriptor = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && descriptor != ::dirfd(descriptors) &&
            visit(static_cast<int>(descriptor))) {
            break;
        }
    }
    ::closedir(descriptors);
    return true;
}

}  // namespace

int BoundUdpPort(int descriptor) {
    if (!IsSocketOfType(descriptor, SOCK_DGRAM)) {
        return 0;
    }
    sockaddr_storage address{};
    socklen_t addressLength = sizeof address;
    if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &addressLength) != 0) {
        return 0;
    }
    return BoundPort(address);
}

bool IsUdpSocketBoundTo(int descriptor, int port) {
    return port > 0 && BoundUdpPort(descriptor) == port;
}

int FindUdpSocketBoundTo(int port) {
    int found = -1;
    ForEachOwnDescriptor([&](int descriptor) {
        if (IsUdpSocketBoundTo(descriptor, port)) {
            found = descriptor;
        }
        return found >= 0;
    });
    return found;
}

bool IsStreamConnectedTo(int descriptor, const SipServerEndpoint& server) {
    if (server.port <= 0 || !IsSocketOfType(descriptor, SOCK_STREAM)) {
        return false;
    }
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    return ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0 &&
           BoundPort(peer) == server.port && IsAddressOf(peer, server.host);
}

std::vector<int> FindStreamsConnectedTo(const std::vector<SipServerEndpoint>& servers) {
    std::vector<int> found;
    ForEachOwnDescriptor([&](int descriptor) {
        if (std::any_of(servers.begin(), servers.end(), [&](const SipServerEndpoint& server) {
                return IsStreamConnectedTo(descriptor, server);
            })) {
            found.push_back(descriptor);
        }
        return false;
    });
    return found;
}

bool IsReadable(int descriptor) {
    pollfd watched{descriptor, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}
