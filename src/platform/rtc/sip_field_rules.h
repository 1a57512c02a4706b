#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtc/sip_message.h"

// What the gate reads in the header fields and body of a message, each where the engine would
// meet trouble.
namespace sipgate {

// The message (its first `length` bytes) as the engine is to read it: folded fields on one line
// (its parser fails on a fold onto a tab), header fields without a value left out (the engine meets
// a null on an empty Subject, Call-Info, Replaces or Content-Encoding, and an empty field says
// nothing a call needs), and a Content-Length added where a body has none (without one the engine
// leaves the body unread, to be taken for the start of the next message). Empty when nothing needs
// to change.
std::string Tidied(std::string_view datagram, const Message& message, std::size_t length);

// The longest user part or host of the SIP addresses ("sip:", "sips:") in the request line and
// the header fields.
std::size_t LongestUriUserOrHost(const Message& message);

// The CSeq's number, when it is one SIP allows (below 2^31), and its method.
struct SequenceNumber {
    bool valid = false;
    std::string_view method;
};

SequenceNumber CSeqOf(const Message& message);

// word ["@" word], as SIP writes a Call-ID. The engine reads a request whose Call-ID it could
// not parse as one without any.
bool IsWellFormedCallId(const Message& message);

// Whether every line of the header is a field whose name is a token, as SIP writes them.
bool HasWellFormedFieldNames(const Message& message);

// Whether the From and the To are there and read as addresses: quotes closed, one bracketed
// address or none, and an address with a scheme. The engine meets a null on a request whose
// From or To it could not parse.
bool HasReadableFromAndTo(const Message& message);

// The longest display name in the header fields: a quoted string that opens a value, or the
// words before a "<".
std::size_t LongestDisplayName(const Message& message);

// The body length every Content-Length field states; nullopt when one is not a number or
// two disagree, 0 fields giving the whole rest of the datagram.
struct StatedLength {
    bool valid = true;
    std::optional<std::size_t> bytes;
};

StatedLength ContentLengthOf(const Message& message);

// The transport the top Via asks answers to be sent over ("UDP", "TCP" ...); empty when there
// is no Via or it cannot be read.
std::string_view TopViaTransport(const Message& message);

// The value of the first ";name=value" parameter in `params` (up to a comma); empty when there
// is none.
std::string_view ParameterOf(std::string_view params, std::string_view name);

// The tag parameter of a From or To value; empty when it has none.
std::string_view TagOf(std::string_view value);

// The bytes of the header fields a response copies from its request (Via, From, To, Call-ID,
// CSeq, Record-Route).
std::size_t CopiedHeaderBytes(const Message& message);

// Whether an authentication challenge (WWW-Authenticate, Proxy-Authenticate) is other than
// Digest, lacks its realm or nonce, or leaves a quoted value open. The engine builds its answer
// from a realm it does not look for, and compares challenges of the same answer by fields it takes
// to be there.
bool HasIncompleteChallenge(const Message& message);

// The engine finds the end of a header with a C string search, which stops at a NUL.
bool HasNulInHeader(std::string_view datagram, const Message& message);

}  // namespace sipgate
