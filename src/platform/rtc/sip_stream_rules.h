#pragma once

#include <cstddef>
#include <string_view>

// How the SIP gate (sip_stream_gate.cpp) cuts what arrives over a TCP or TLS connection into
// messages, so that each is judged whole, as a datagram is.
namespace sipgate {

// The largest message the engine takes from a connection, its header and body together; its
// reader holds no more than 64 KiB.
inline constexpr std::size_t kMaxStreamMessageBytes = 65000;

enum class StreamPiece {
    Incomplete,   // the bytes so far start a message whose end has not come yet
    KeepAlive,    // line ends between messages: a peer's keep-alive or its answer
    Message,      // one whole message: start line, header and the body its Content-Length states
    Unframeable,  // no way to tell where a message ends: not SIP, a header or body too long for
                  // the engine, a Content-Length that is not one number
};

struct FramedPiece {
    StreamPiece piece = StreamPiece::Incomplete;
    std::size_t length = 0;  // the bytes of a keep-alive or a message
};

// What the stream's first bytes hold. On a stream a message's header ends at the first empty
// line and its body is as long as its Content-Length says, none when it has no Content-Length.
FramedPiece NextPiece(std::string_view stream);

}  // namespace sipgate
