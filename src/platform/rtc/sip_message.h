#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// A SIP message as the gate reads it: text helpers of SIP's grammar, the start line and the
// header fields of one datagram, without copying it.
namespace sipgate {

bool IsBlank(char c);  // space, tab, CR or LF
bool IsDigit(char c);
bool IsAlphanumeric(char c);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
std::string_view Trimmed(std::string_view text);  // without blanks at either end

// A token character of SIP's grammar (method names, header names).
bool IsTokenChar(char c);

// One header field, its folded lines included.
struct Header {
    std::string_view name;   // as written, e.g. "Via", "v", "TO "
    std::string_view value;  // after the colon
    std::string_view line;   // the whole field without its last line end
};

// The start line and header fields of a message, and where its body begins.
struct Message {
    std::string_view startLine;
    std::vector<Header> headers;
    std::size_t bodyOffset = 0;
    bool hasStrayLine = false;  // a line that neither continues a field nor holds a colon
};

// The long and compact names of the fields the gate reads.
enum class Field { Via, From, To, CallId, CSeq, ContentLength, ContentType, RecordRoute, Other };

Field FieldOf(std::string_view name);

// The start line and header fields. The header ends at the first empty line written with
// CRLF, as the engine reads it; nullopt when there is none.
std::optional<Message> Parse(std::string_view datagram);

// The first header field of the kind; null when there is none.
const Header* FirstOf(const Message& message, Field field);

// Whether a line reads as a request line (a token, a space, ..., a space and "SIP/...") or as
// a status line ("SIP/..." and a space): the gate reads such a datagram as SIP.
bool IsRequestLine(std::string_view line);
bool IsStatusLine(std::string_view line);

// Method, one space, an address with a scheme and nothing SIP would quote, one space, the
// version. The engine's reader takes some other request lines for the start of a message its
// parser then fails on, and holds back what follows.
bool IsWellFormedRequestLine(std::string_view line);

// The version, one space, a code of three digits, one space and the reason phrase.
bool IsWellFormedStatusLine(std::string_view line);

// The parts of a request line; the Request-URI is empty when the line has no two spaces.
std::string_view MethodOf(std::string_view requestLine);
std::string_view RequestUriOf(std::string_view requestLine);

}  // namespace sipgate
