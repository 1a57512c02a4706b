// The SIP gate: the engine's libraries receive every UDP datagram through recvfrom, and this
// definition of it is the one they find. The dialer's engine module is loaded with its own
// symbols ahead of the process's, and it exports this function, so the gate stands in front
// of the engine and nothing else; a program that links the engine directly (the tests)
// exports it as well. Each SIP datagram is read as usual, judged by sipgate::Inspect and then
// handed over, answered here or dropped before the engine sees it.

#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "platform/rtc/sip_datagram_rules.h"

namespace {

ssize_t ReceiveFromSystem(int descriptor, void* buffer, size_t length, int flags, sockaddr* address,
                          socklen_t* addressLength) {
    return static_cast<ssize_t>(
        ::syscall(SYS_recvfrom, descriptor, buffer, length, flags, address, addressLength));
}

bool IsDatagramSocket(int descriptor) {
    int type = 0;
    socklen_t typeLength = sizeof type;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 &&
           type == SOCK_DGRAM;
}

std::string RefusalTagSuffix() {
    char suffix[9];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(std::random_device{}()));
    return suffix;
}

void SendRefusal(int descriptor, std::string_view request, const sipgate::Verdict& verdict,
                 const sockaddr* sender, socklen_t senderLength) {
    const std::string response =
        sipgate::Refusal(request, verdict.status, verdict.reason, RefusalTagSuffix());
    if (!response.empty() && sender != nullptr) {
        ::sendto(descriptor, response.data(), response.size(), MSG_DONTWAIT, sender, senderLength);
    }
}

// What a non-blocking socket says when it holds nothing more to read.
ssize_t NothingToRead() {
    errno = EAGAIN;
    return -1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ssize_t recvfrom(int descriptor, void* buffer,
                                                                   size_t length, int flags,
                                                                   sockaddr* address,
                                                                   socklen_t* addressLength) {
    const ssize_t received =
        ReceiveFromSystem(descriptor, buffer, length, flags, address, addressLength);
    if (received <= 0 || (flags & MSG_PEEK) != 0) {
        return received;
    }
    const std::string_view datagram(static_cast<const char*>(buffer),
                                    static_cast<size_t>(received));
    if (!sipgate::LooksLikeSip(datagram) || !IsDatagramSocket(descriptor)) {
        return received;
    }
    // A datagram that filled the reader's buffer may have been cut short: no part of a
    // message goes in.
    if (static_cast<size_t>(received) == length) {
        return NothingToRead();
    }
    const sipgate::Verdict verdict = sipgate::Inspect(datagram);
    switch (verdict.action) {
        case sipgate::Action::Pass:
            return static_cast<ssize_t>(verdict.length);
        case sipgate::Action::Refuse:
            SendRefusal(descriptor, datagram, verdict, address,
                        addressLength != nullptr ? *addressLength : 0);
            return NothingToRead();
        case sipgate::Action::Drop:
            break;
    }
    return NothingToRead();
}
