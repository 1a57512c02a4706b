// The SIP gate. The engine's libraries receive every UDP datagram through recvfrom and send
// through sendto, and these definitions of them are the ones they find: the engine module is loaded
// with its own symbols ahead of the process's and exports it, and a program that links the engine
// directly (the tests) exports it as well. A datagram on a guarded SIP socket is read as usual,
// judged by sipgate::Inspect and then handed over, answered here or dropped before the engine sees
// it; every other read goes through untouched.

#include "platform/rtc/sip_gate.h"

#include <belle-sip/belle-sip.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string>

#include "platform/rtc/sip_datagram_rules.h"
#include "platform/rtc/sip_message.h"
#include "platform/rtc/sip_sent_requests.h"
#include "platform/rtc/sip_socket.h"

namespace {

// The guarded ports; 0 is a free slot. Read on every datagram, so no lock.
std::array<std::atomic<int>, 8> guardedPorts{};

bool AnyPortGuarded() {
    for (const auto& slot : guardedPorts) {
        if (slot.load(std::memory_order_relaxed) != 0) {
            return true;
        }
    }
    return false;
}

bool IsGuarded(int descriptor) {
    if (!AnyPortGuarded()) {
        return false;
    }
    const int port = BoundUdpPort(descriptor);
    for (const auto& slot : guardedPorts) {
        if (port != 0 && slot.load(std::memory_order_relaxed) == port) {
            return true;
        }
    }
    return false;
}

ssize_t ReceiveFromSystem(int descriptor, void* buffer, size_t length, int flags, sockaddr* address,
                          socklen_t* addressLength) {
    return static_cast<ssize_t>(
        ::syscall(SYS_recvfrom, descriptor, buffer, length, flags, address, addressLength));
}

std::string RefusalTagSuffix() {
    char suffix[9];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(std::random_device{}()));
    return suffix;
}

void SendAnswer(int descriptor, const std::string& answer, const sockaddr* sender,
                socklen_t senderLength) {
    if (!answer.empty() && sender != nullptr) {
        ::syscall(SYS_sendto, descriptor, answer.data(), answer.size(), MSG_DONTWAIT, sender,
                  senderLength);
    }
}

// Whether the engine's own parser reads the message's start line and header. When it fails on
// a message in the middle of its traffic, the engine frees objects twice later on.
bool EngineParses(std::string_view message) {
    const std::size_t headerEnd = message.find("\r\n\r\n");
    if (headerEnd == std::string_view::npos) {
        return false;
    }
    size_t parsedBytes = 0;
    belle_sip_message_t* parsed =
        belle_sip_message_parse_raw(message.data(), headerEnd + 4, &parsedBytes);
    if (parsed == nullptr) {
        return false;
    }
    belle_sip_object_unref(parsed);
    // The reader takes a message only when the parser read all of its header; one the parser
    // hands back having read less, it drops but keeps pointing at, and frees again when the
    // next datagram from the same peer arrives.
    return parsedBytes == headerEnd + 4;
}

// What the engine reads in place of a datagram it is not to see. Its reader takes a failed
// read for a broken channel to the sender and closes it under the transactions that still use
// it; an empty line it reads and skips.
ssize_t Withheld(void* buffer, size_t length) {
    static constexpr char kEmptyLine[] = "\r\n";
    const size_t bytes = std::min(length, sizeof kEmptyLine - 1);
    std::memcpy(buffer, kEmptyLine, bytes);
    return static_cast<ssize_t>(bytes);
}

// What the engine sent lately from a guarded socket. The engine sends from the window's thread;
// the lock is for any other that might.
std::mutex sentLock;
sipgate::SentRequests sent;

std::string_view AnswerProblem(std::string_view message) {
    const std::lock_guard<std::mutex> lock(sentLock);
    return sent.Problem(message);
}

}  // namespace

namespace sipgate {

void Guard(int port) {
    for (auto& slot : guardedPorts) {
        int free = 0;
        if (slot.compare_exchange_strong(free, port)) {
            return;
        }
    }
}

void Release(int port) {
    for (auto& slot : guardedPorts) {
        int guarded = port;
        if (slot.compare_exchange_strong(guarded, 0)) {
            return;
        }
    }
}

Handling Handle(std::string_view message, std::string_view transport) {
    Verdict verdict = Inspect(message, transport);
    if (verdict.action == Action::Pass && !AnswerProblem(message).empty()) {
        verdict.action = Action::Drop;
    }
    Handling handling;
    switch (verdict.action) {
        case Action::Pass: {
            const std::string_view handedOver = verdict.rewritten.empty()
                                                    ? message.substr(0, verdict.length)
                                                    : std::string_view(verdict.rewritten);
            if (IsKeepAlive(handedOver) || EngineParses(handedOver)) {
                handling.handedOver = handedOver;
            }
            break;
        }
        case Action::Refuse:
            handling.answer = Refusal(message, verdict.status, verdict.reason, RefusalTagSuffix());
            break;
        case Action::Drop:
            break;
    }
    return handling;
}

void NoteSent(std::string_view message) {
    const std::lock_guard<std::mutex> lock(sentLock);
    sent.Remember(message);
}

}  // namespace sipgate

extern "C" __attribute__((visibility("default"))) ssize_t recvfrom(int descriptor, void* buffer,
                                                                   size_t length, int flags,
                                                                   sockaddr* address,
                                                                   socklen_t* addressLength) {
    const ssize_t received =
        ReceiveFromSystem(descriptor, buffer, length, flags, address, addressLength);
    if ((flags & MSG_PEEK) != 0 || !IsGuarded(descriptor)) {
        return received;
    }
    // The engine closes its channel to the sender on an empty read or a failed one (nothing
    // left to read, a port found closed), though transactions still use it.
    if (received == 0 ||
        (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNREFUSED))) {
        return Withheld(buffer, length);
    }
    if (received < 0) {
        return received;
    }
    // A datagram that filled the reader's buffer may have been cut short: no part of a
    // message goes in.
    if (static_cast<size_t>(received) == length) {
        return Withheld(buffer, length);
    }
    const std::string_view datagram(static_cast<const char*>(buffer),
                                    static_cast<size_t>(received));
    const sipgate::Handling handling = sipgate::Handle(datagram, "UDP");
    SendAnswer(descriptor, handling.answer, address, addressLength != nullptr ? *addressLength : 0);
    if (handling.handedOver.empty() || handling.handedOver.size() > length) {
        return Withheld(buffer, length);
    }
    std::memcpy(buffer, handling.handedOver.data(), handling.handedOver.size());
    return static_cast<ssize_t>(handling.handedOver.size());
}

// The engine's requests go out through here; the gate notes each one sent from a guarded socket.
// Media and everything else pass without a look past their first bytes.
extern "C" __attribute__((visibility("default"))) ssize_t sendto(int descriptor, const void* buffer,
                                                                 size_t length, int flags,
                                                                 const sockaddr* address,
                                                                 socklen_t addressLength) {
    const std::string_view datagram(static_cast<const char*>(buffer), length);
    const std::string_view firstLine = datagram.substr(0, datagram.find('\r'));
    if (sipgate::IsRequestLine(firstLine) && IsGuarded(descriptor)) {
        sipgate::NoteSent(datagram);
    }
    return static_cast<ssize_t>(
        ::syscall(SYS_sendto, descriptor, buffer, length, flags, address, addressLength));
}
