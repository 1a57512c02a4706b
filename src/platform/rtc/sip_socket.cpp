#include "platform/rtc/sip_socket.h"

#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <cstdlib>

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

}  // namespace

int BoundUdpPort(int descriptor) {
    int type = 0;
    socklen_t typeLength = sizeof type;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 ||
        type != SOCK_DGRAM) {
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
    // The engine does not tell which descriptor its SIP socket is; the process's own list of
    // descriptors does.
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (descriptors == nullptr) {
        return -1;
    }
    int found = -1;
    while (const dirent* entry = ::readdir(descriptors)) {
        char* end = nullptr;
        const long descriptor = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && descriptor != ::dirfd(descriptors) &&
            IsUdpSocketBoundTo(static_cast<int>(descriptor), port)) {
            found = static_cast<int>(descriptor);
            break;
        }
    }
    ::closedir(descriptors);
    return found;
}

bool IsReadable(int descriptor) {
    pollfd watched{descriptor, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}
