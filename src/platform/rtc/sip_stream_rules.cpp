#include "platform/rtc/sip_stream_rules.h"

#include <optional>

#include "platform/rtc/sip_field_rules.h"
#include "platform/rtc/sip_message.h"

namespace sipgate {
namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

FramedPiece Piece(StreamPiece piece, std::size_t length = 0) {
    return {piece, length};
}

// Whether more bytes may still make a message of what has come: a start line not ended yet,
// a header not ended yet, each within what the engine takes.
FramedPiece WaitingOrTooLong(std::string_view stream) {
    return Piece(stream.size() < kMaxStreamMessageBytes ? StreamPiece::Incomplete
                                                        : StreamPiece::Unframeable);
}

}  // namespace

FramedPiece NextPiece(std::string_view stream) {
    std::size_t lineEnds = 0;
    while (lineEnds < stream.size() && IsLineEnd(stream[lineEnds])) {
        ++lineEnds;
    }
    if (lineEnds > 0) {
        return Piece(StreamPiece::KeepAlive, lineEnds);
    }
    const std::size_t firstLineEnd = stream.find('\n');
    if (firstLineEnd == std::string_view::npos) {
        return WaitingOrTooLong(stream);
    }
    // Blanks after the start line's end are wrong, but say nothing of where the message ends:
    // the message is framed and judged (and refused) as a whole.
    const std::string_view startLine = Trimmed(stream.substr(0, firstLineEnd));
    if (!IsRequestLine(startLine) && !IsStatusLine(startLine)) {
        return Piece(StreamPiece::Unframeable);
    }
    const std::size_t headerEnd = stream.find("\r\n\r\n");
    if (headerEnd == std::string_view::npos) {
        return WaitingOrTooLong(stream);
    }
    const std::optional<Message> message = Parse(stream.substr(0, headerEnd + 4));
    if (!message) {
        return Piece(StreamPiece::Unframeable);
    }
    const StatedLength stated = ContentLengthOf(*message);
    if (!stated.valid || stated.bytes.value_or(0) > kMaxStreamMessageBytes) {
        return Piece(StreamPiece::Unframeable);
    }
    const std::size_t length = message->bodyOffset + stated.bytes.value_or(0);
    if (length > kMaxStreamMessageBytes) {
        return Piece(StreamPiece::Unframeable);
    }
    if (stream.size() < length) {
        return Piece(StreamPiece::Incomplete);
    }
    return Piece(StreamPiece::Message, length);
}

}  // namespace sipgate
