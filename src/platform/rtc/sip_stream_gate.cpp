// The SIP gate for connections. Over TCP the engine's libraries read a connection with recv and
// write it with send; over TLS the plain text comes out of bctbx_ssl_read and goes in through
// bctbx_ssl_write. These definitions are the ones they find, as for the datagrams of
// sip_gate.cpp. A connection becomes the gate's once the engine writes SIP on it: from then on
// what arrives is cut into messages, each judged whole by sipgate::Handle and then handed over,
// answered on the same connection or dropped. A connection that cannot be cut into messages
// (no SIP, no end to a header, a Content-Length that is no number) is ended: the engine reads
// its end, closes it and opens a new one to its provider, registering again over it.

#include <bctoolbox/crypto.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/rtc/loaded_library.h"
#include "platform/rtc/sip_gate.h"
#include "platform/rtc/sip_message.h"
#include "platform/rtc/sip_stream_rules.h"

namespace {

// What has come over one connection and what the engine is still to read of it.
struct Stream {
    std::string unframed;  // the start of a message whose end has not come yet
    std::string judged;    // what the gate let through, for the engine's next reads
    bool ending = false;   // it could not be cut into messages: the engine is to read its end
};

// The lock keeps the maps whole; a stream itself is read by the engine's one thread, and the
// lock is not held while it is, for a TLS read comes back through recv below.
std::mutex streamsLock;
std::unordered_map<int, std::shared_ptr<Stream>> tcpStreams;          // by descriptor
std::unordered_map<const void*, std::shared_ptr<Stream>> tlsStreams;  // by TLS context

template <typename Key>
std::shared_ptr<Stream> Find(const std::unordered_map<Key, std::shared_ptr<Stream>>& streams,
                             Key key) {
    const std::lock_guard<std::mutex> lock(streamsLock);
    const auto found = streams.find(key);
    return found != streams.end() ? found->second : nullptr;
}

template <typename Key>
void Keep(std::unordered_map<Key, std::shared_ptr<Stream>>& streams, Key key) {
    const std::lock_guard<std::mutex> lock(streamsLock);
    if (streams.find(key) == streams.end()) {
        streams.emplace(key, std::make_shared<Stream>());
    }
}

template <typename Key>
void Forget(std::unordered_map<Key, std::shared_ptr<Stream>>& streams, Key key) {
    const std::lock_guard<std::mutex> lock(streamsLock);
    streams.erase(key);
}
std::atomic<bool> anyTcpStream{false};
std::atomic<bool> streamsGuarded{false};

std::string_view FirstLine(std::string_view bytes) {
    std::string_view line = bytes.substr(0, bytes.find('\n'));
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// The engine speaks first on every connection it opens to its provider, with a request.
bool IsEngineRequest(std::string_view bytes) {
    return sipgate::IsRequestLine(FirstLine(bytes));
}

bool IsStreamSocket(int descriptor) {
    int type = 0;
    socklen_t typeLength = sizeof type;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 &&
           type == SOCK_STREAM;
}

// Cuts what has come into messages and judges each; `answer` sends the gate's answers back on
// the connection.
void Take(Stream& stream, std::string_view bytes, std::string_view transport,
          const std::function<void(const std::string&)>& answer) {
    stream.unframed.append(bytes);
    std::string_view rest = stream.unframed;
    while (!rest.empty()) {
        const sipgate::FramedPiece next = sipgate::NextPiece(rest);
        if (next.piece == sipgate::StreamPiece::Incomplete) {
            break;
        }
        if (next.piece == sipgate::StreamPiece::Unframeable) {
            stream.ending = true;
            rest = {};
            break;
        }
        const std::string_view piece = rest.substr(0, next.length);
        if (next.piece == sipgate::StreamPiece::KeepAlive) {
            stream.judged.append(piece);
        } else {
            const sipgate::Handling handling = sipgate::Handle(piece, transport);
            stream.judged.append(handling.handedOver);
            if (!handling.answer.empty()) {
                answer(handling.answer);
            }
        }
        rest.remove_prefix(next.length);
    }
    stream.unframed.erase(0, stream.unframed.size() - rest.size());
}

// How much to read from the connection: no more than the engine can take once the start of a
// message already come is added, so that every message completed by this read is handed over
// now. What is left in the connection makes the engine read again.
size_t ReadableNow(const Stream& stream, size_t length) {
    return length > stream.unframed.size() ? length - stream.unframed.size() : length;
}

// Hands the engine what the gate let through, as much as it asked for; 0 when there is none.
size_t HandOver(Stream& stream, void* buffer, size_t length) {
    const size_t bytes = std::min(length, stream.judged.size());
    std::memcpy(buffer, stream.judged.data(), bytes);
    stream.judged.erase(0, bytes);
    return bytes;
}

ssize_t ReceiveFromSystem(int descriptor, void* buffer, size_t length, int flags) {
    return static_cast<ssize_t>(
        ::syscall(SYS_recvfrom, descriptor, buffer, length, flags, nullptr, nullptr));
}

ssize_t SendToSystem(int descriptor, const void* buffer, size_t length, int flags) {
    return static_cast<ssize_t>(
        ::syscall(SYS_sendto, descriptor, buffer, length, flags, nullptr, 0));
}

// The TLS library's own functions, behind the ones defined here.
template <typename Function>
Function TlsLibraryFunction(const char* name) {
    return LoadedLibraryFunction<Function>("libbctoolbox.so.1", name);
}

using TlsRead = int32_t (*)(bctbx_ssl_context_t*, unsigned char*, size_t);
using TlsWrite = int32_t (*)(bctbx_ssl_context_t*, const unsigned char*, size_t);
using TlsFree = void (*)(bctbx_ssl_context_t*);

TlsRead OriginalTlsRead() {
    static const auto function = TlsLibraryFunction<TlsRead>("bctbx_ssl_read");
    return function;
}

TlsWrite OriginalTlsWrite() {
    static const auto function = TlsLibraryFunction<TlsWrite>("bctbx_ssl_write");
    return function;
}

TlsFree OriginalTlsFree() {
    static const auto function = TlsLibraryFunction<TlsFree>("bctbx_ssl_context_free");
    return function;
}

// The gate's answer, whole: a large one takes several writes (TLS records of 16 KiB at most).
// What the connection cannot take now is given up, as a lost datagram would be.
void WriteTcp(int descriptor, std::string_view answer) {
    while (!answer.empty()) {
        const ssize_t sent =
            SendToSystem(descriptor, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        answer.remove_prefix(static_cast<size_t>(sent));
    }
}

void WriteTls(bctbx_ssl_context_t* context, std::string_view answer) {
    constexpr int kAttempts = 100;  // the TLS library asks to be called again while it writes
    for (int attempt = 0; !answer.empty() && attempt < kAttempts; ++attempt) {
        const int32_t sent = OriginalTlsWrite()(
            context, reinterpret_cast<const unsigned char*>(answer.data()), answer.size());
        if (sent > 0) {
            answer.remove_prefix(static_cast<size_t>(sent));
        } else if (sent != BCTBX_ERROR_NET_WANT_WRITE) {
            return;
        }
    }
}

}  // namespace

void sipgate::GuardStreams() {
    streamsGuarded = true;
}

extern "C" __attribute__((visibility("default"))) ssize_t send(int descriptor, const void* buffer,
                                                               size_t length, int flags) {
    const std::string_view bytes(static_cast<const char*>(buffer), length);
    if (streamsGuarded.load(std::memory_order_relaxed) && IsEngineRequest(bytes) &&
        IsStreamSocket(descriptor)) {
        Keep(tcpStreams, descriptor);
        anyTcpStream = true;
        sipgate::NoteSent(bytes);
    }
    return SendToSystem(descriptor, buffer, length, flags);
}

extern "C" __attribute__((visibility("default"))) ssize_t recv(int descriptor, void* buffer,
                                                               size_t length, int flags) {
    if ((flags & MSG_PEEK) != 0 || !anyTcpStream.load(std::memory_order_relaxed)) {
        return ReceiveFromSystem(descriptor, buffer, length, flags);
    }
    const std::shared_ptr<Stream> found = Find(tcpStreams, descriptor);
    if (!found) {
        return ReceiveFromSystem(descriptor, buffer, length, flags);
    }
    Stream& stream = *found;
    // Reads on while only part of a message has come: the rest may be waiting already.
    while (stream.judged.empty() && !stream.ending) {
        std::string bytes(ReadableNow(stream, length), '\0');
        const ssize_t received =
            ReceiveFromSystem(descriptor, bytes.data(), bytes.size(), flags | MSG_DONTWAIT);
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        if (received <= 0) {
            const int error = errno;
            Forget(tcpStreams, descriptor);
            errno = error;
            return received;
        }
        Take(stream, std::string_view(bytes).substr(0, static_cast<size_t>(received)), "TCP",
             [descriptor](const std::string& answer) { WriteTcp(descriptor, answer); });
    }
    if (const size_t handedOver = HandOver(stream, buffer, length); handedOver > 0) {
        return static_cast<ssize_t>(handedOver);
    }
    if (stream.ending) {
        return 0;
    }
    errno = EAGAIN;
    return -1;
}

// A descriptor closed is free for the next socket or file: what the gate kept of it goes.
extern "C" __attribute__((visibility("default"))) int close(int descriptor) {
    if (anyTcpStream.load(std::memory_order_relaxed)) {
        Forget(tcpStreams, descriptor);
    }
    return static_cast<int>(::syscall(SYS_close, descriptor));
}

extern "C" __attribute__((visibility("default"))) int32_t bctbx_ssl_write(
    bctbx_ssl_context_t* context, const unsigned char* buffer, size_t length) {
    const std::string_view bytes(reinterpret_cast<const char*>(buffer), length);
    if (streamsGuarded.load(std::memory_order_relaxed) && IsEngineRequest(bytes)) {
        Keep(tlsStreams, static_cast<const void*>(context));
        sipgate::NoteSent(bytes);
    }
    return OriginalTlsWrite()(context, buffer, length);
}

extern "C" __attribute__((visibility("default"))) int32_t bctbx_ssl_read(
    bctbx_ssl_context_t* context, unsigned char* buffer, size_t length) {
    const std::shared_ptr<Stream> found = Find(tlsStreams, static_cast<const void*>(context));
    if (!found) {
        return OriginalTlsRead()(context, buffer, length);
    }
    Stream& stream = *found;
    // Reads on while only part of a message has come: a large one comes in several records.
    while (stream.judged.empty() && !stream.ending) {
        std::string bytes(ReadableNow(stream, length), '\0');
        const int32_t received = OriginalTlsRead()(
            context, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
        if (received == BCTBX_ERROR_NET_WANT_READ) {
            break;
        }
        if (received <= 0) {
            Forget(tlsStreams, static_cast<const void*>(context));
            return received;
        }
        Take(stream, std::string_view(bytes).substr(0, static_cast<size_t>(received)), "TLS",
             [context](const std::string& answer) { WriteTls(context, answer); });
    }
    if (const size_t handedOver = HandOver(stream, buffer, length); handedOver > 0) {
        return static_cast<int32_t>(handedOver);
    }
    return stream.ending ? BCTBX_ERROR_SSL_PEER_CLOSE_NOTIFY : BCTBX_ERROR_NET_WANT_READ;
}

extern "C" __attribute__((visibility("default"))) void bctbx_ssl_context_free(
    bctbx_ssl_context_t* context) {
    Forget(tlsStreams, static_cast<const void*>(context));
    OriginalTlsFree()(context);
}
