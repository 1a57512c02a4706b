#include "platform/rtc/sip_datagram_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sipgate {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAlphanumeric(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A token character of SIP's grammar (method names, header names).
bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c)) {
        return true;
    }
    return std::string_view("-.!%*_+`'~").find(c) != std::string_view::npos;
}

// One header field, its folded lines included.
struct Header {
    std::string_view name;   // as written, e.g. "Via", "v", "TO "
    std::string_view value;  // after the colon
    std::string_view line;   // the whole field without its last line end
};

struct Message {
    std::string_view startLine;
    std::vector<Header> headers;
    std::size_t bodyOffset = 0;
};

// The long and compact names of the fields the gate reads.
enum class Field { Via, From, To, CallId, CSeq, ContentLength, ContentType, RecordRoute, Other };

Field FieldOf(std::string_view name) {
    name = Trimmed(name);
    static constexpr std::array<std::pair<std::string_view, Field>, 14> kNames = {{
        {"via", Field::Via},
        {"v", Field::Via},
        {"from", Field::From},
        {"f", Field::From},
        {"to", Field::To},
        {"t", Field::To},
        {"call-id", Field::CallId},
        {"i", Field::CallId},
        {"cseq", Field::CSeq},
        {"content-length", Field::ContentLength},
        {"l", Field::ContentLength},
        {"content-type", Field::ContentType},
        {"c", Field::ContentType},
        {"record-route", Field::RecordRoute},
    }};
    for (const auto& [known, field] : kNames) {
        if (EqualsIgnoringCase(name, known)) {
            return field;
        }
    }
    return Field::Other;
}

// The start line and header fields. The header ends at the first empty line written with
// CRLF, as the engine reads it; nullopt when there is none.
std::optional<Message> Parse(std::string_view datagram) {
    const std::size_t end = datagram.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    Message message;
    message.bodyOffset = end + 4;
    std::string_view block = datagram.substr(0, end + 2);
    bool first = true;
    while (!block.empty()) {
        const std::size_t lineEnd = block.find('\n');
        std::string_view line = block.substr(0, lineEnd);
        block.remove_prefix(lineEnd == std::string_view::npos ? block.size() : lineEnd + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (first) {
            message.startLine = line;
            first = false;
        } else if (!line.empty() && IsBlank(line.front()) && !message.headers.empty()) {
            Header& folded = message.headers.back();
            const char* lineBegin = folded.line.data();
            folded.line = std::string_view(lineBegin, line.data() + line.size() - lineBegin);
            const char* valueBegin = folded.value.data();
            folded.value = std::string_view(valueBegin, line.data() + line.size() - valueBegin);
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            message.headers.push_back({line.substr(0, colon), line.substr(colon + 1), line});
        }
    }
    return message;
}

const Header* FirstOf(const Message& message, Field field) {
    for (const Header& header : message.headers) {
        if (FieldOf(header.name) == field) {
            return &header;
        }
    }
    return nullptr;
}

bool IsRequestLine(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == 0 || space == std::string_view::npos) {
        return false;
    }
    if (!std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(space),
                     IsTokenChar)) {
        return false;
    }
    const std::size_t lastSpace = line.rfind(' ');
    return lastSpace > space && StartsWithIgnoringCase(line.substr(lastSpace + 1), "SIP/");
}

bool IsStatusLine(std::string_view line) {
    return StartsWithIgnoringCase(line, "SIP/") && line.find(' ') != std::string_view::npos;
}

bool AreDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// "SIP/" digits "." digits.
bool IsSipVersion(std::string_view text) {
    if (!StartsWithIgnoringCase(text, "SIP/")) {
        return false;
    }
    text.remove_prefix(4);
    const std::size_t dot = text.find('.');
    return dot != std::string_view::npos && AreDigits(text.substr(0, dot)) &&
           AreDigits(text.substr(dot + 1));
}

// Method, one space, an address with a scheme and nothing SIP would quote, one space, the
// version. The engine's reader takes some other request lines for the start of a message its
// parser then fails on, and holds back what follows.
bool IsWellFormedRequestLine(std::string_view line) {
    const std::size_t first = line.find(' ');
    const std::size_t last = line.rfind(' ');
    if (first == std::string_view::npos || first == last || !IsSipVersion(line.substr(last + 1))) {
        return false;
    }
    const std::string_view uri = line.substr(first + 1, last - first - 1);
    const std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlphanumeric(uri.front())) {
        return false;
    }
    auto isSchemeChar = [](char c) {
        return IsAlphanumeric(c) || c == '+' || c == '-' || c == '.';
    };
    return std::all_of(uri.begin(), uri.begin() + static_cast<std::ptrdiff_t>(colon),
                       isSchemeChar) &&
           std::none_of(uri.begin(), uri.end(), [](char c) {
               return static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>' || c == '"' ||
                      c == 0x7f;
           });
}

// The version, one space, a code of three digits, one space and the reason phrase.
bool IsWellFormedStatusLine(std::string_view line) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos || !IsSipVersion(line.substr(0, first))) {
        return false;
    }
    const std::string_view rest = line.substr(first + 1);
    return rest.size() >= 4 && AreDigits(rest.substr(0, 3)) && rest[3] == ' ';
}

// The message without the header fields whose value is empty; empty when it has none. The
// engine meets a null on an empty Subject, Call-Info, Replaces or Content-Encoding, and an
// empty field says nothing a call needs.
std::string WithoutEmptyFields(std::string_view datagram, const Message& message,
                               std::size_t length) {
    auto isEmpty = [](const Header& header) { return Trimmed(header.value).empty(); };
    if (std::none_of(message.headers.begin(), message.headers.end(), isEmpty)) {
        return {};
    }
    std::string kept(message.startLine);
    kept += "\r\n";
    for (const Header& header : message.headers) {
        if (!isEmpty(header)) {
            kept.append(header.line).append("\r\n");
        }
    }
    kept += "\r\n";
    kept.append(datagram.substr(message.bodyOffset, length - message.bodyOffset));
    return kept;
}

std::string_view MethodOf(std::string_view requestLine) {
    return requestLine.substr(0, requestLine.find(' '));
}

// The longest display name among the comma-separated values of a header field: a quoted
// string that opens a value, or the words before a "<".
std::size_t LongestDisplayName(std::string_view value) {
    std::size_t longest = 0;
    std::size_t i = 0;
    const std::size_t n = value.size();
    while (i < n) {
        while (i < n && IsBlank(value[i])) {
            ++i;
        }
        if (i < n && value[i] == '"') {
            std::size_t j = i + 1;
            while (j < n && value[j] != '"') {
                j += value[j] == '\\' ? 2 : 1;
            }
            longest = std::max(longest, std::min(j, n) - (i + 1));
            i = j + 1;
        } else {
            std::size_t j = i;
            while (j < n && std::string_view("<,;\"").find(value[j]) == std::string_view::npos) {
                ++j;
            }
            if (j < n && value[j] == '<') {
                longest = std::max(longest, Trimmed(value.substr(i, j - i)).size());
            }
            i = j;
        }
        // On to the next value: past quoted strings and bracketed addresses.
        bool quoted = false;
        int brackets = 0;
        for (; i < n; ++i) {
            const char c = value[i];
            if (quoted) {
                if (c == '\\') {
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == '<') {
                ++brackets;
            } else if (c == '>' && brackets > 0) {
                --brackets;
            } else if (c == ',' && brackets == 0) {
                ++i;
                break;
            }
        }
    }
    return longest;
}

// The boundary a multipart Content-Type names; nullopt for a body of another type, empty when
// it names none.
std::optional<std::string_view> MultipartBoundary(const Message& message) {
    const Header* type = FirstOf(message, Field::ContentType);
    if (type == nullptr || !StartsWithIgnoringCase(Trimmed(type->value), "multipart/")) {
        return std::nullopt;
    }
    std::string_view params = type->value;
    while (true) {
        const std::size_t semicolon = params.find(';');
        if (semicolon == std::string_view::npos) {
            return std::string_view();
        }
        params.remove_prefix(semicolon + 1);
        const std::string_view param = params.substr(0, params.find(';'));
        const std::size_t equals = param.find('=');
        if (equals != std::string_view::npos &&
            EqualsIgnoringCase(Trimmed(param.substr(0, equals)), "boundary")) {
            std::string_view boundary = Trimmed(param.substr(equals + 1));
            if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"') {
                boundary = boundary.substr(1, boundary.size() - 2);
            }
            return boundary;
        }
    }
}

// Whether `body` is parts between delimiter lines of `boundary` (of at most 70 characters),
// closed by the last delimiter, as MIME has it. The engine meets a null on a multipart body
// with no part or no closing delimiter and overruns its stack on a long boundary.
bool IsWellFormedMultipart(std::string_view body, std::string_view boundary) {
    constexpr std::size_t kMaxBoundaryChars = 70;
    if (boundary.empty() || boundary.size() > kMaxBoundaryChars) {
        return false;
    }
    const std::string delimiter = "--" + std::string(boundary);
    const std::string delimiterAfterLine = "\r\n" + delimiter;
    std::size_t position = 0;
    if (body.substr(0, delimiter.size()) != delimiter) {
        position = body.find(delimiterAfterLine);
        if (position == std::string_view::npos) {
            return false;
        }
        position += 2;
    }
    int parts = 0;
    while (true) {
        std::size_t after = position + delimiter.size();
        if (body.substr(after, 2) == "--") {
            return parts > 0;
        }
        while (after < body.size() && (body[after] == ' ' || body[after] == '\t')) {
            ++after;
        }
        if (body.substr(after, 2) != "\r\n") {
            return false;
        }
        const std::size_t next = body.find(delimiterAfterLine, after);
        if (next == std::string_view::npos) {
            return false;
        }
        ++parts;
        position = next + 2;
    }
}

bool HasMalformedMultipart(std::string_view datagram, const Message& message,
                           std::size_t bodyBytes) {
    const std::optional<std::string_view> boundary = MultipartBoundary(message);
    return boundary &&
           !IsWellFormedMultipart(datagram.substr(message.bodyOffset, bodyBytes), *boundary);
}

// The longest user part or host of the SIP addresses ("sip:", "sips:") in `text`.
std::size_t LongestUriUserOrHost(std::string_view text) {
    std::size_t longest = 0;
    for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
        if (i > 0 && IsAlphanumeric(text[i - 1])) {
            continue;
        }
        std::size_t start = 0;
        if (StartsWithIgnoringCase(text.substr(i), "sip:")) {
            start = i + 4;
        } else if (StartsWithIgnoringCase(text.substr(i), "sips:")) {
            start = i + 5;
        } else {
            continue;
        }
        constexpr std::string_view kHostEnd = ":;?>,\" \t\r\n";
        const std::string_view rest = text.substr(start);
        const std::size_t userEnd = rest.find_first_of(";?>,\" \t\r\n@");
        std::string_view host = rest;
        if (userEnd != std::string_view::npos && rest[userEnd] == '@') {
            longest = std::max(longest, userEnd);
            host = rest.substr(userEnd + 1);
        }
        longest = std::max(longest, std::min(host.find_first_of(kHostEnd), host.size()));
    }
    return longest;
}

std::size_t LongestUriUserOrHost(const Message& message) {
    std::size_t longest = LongestUriUserOrHost(message.startLine);
    for (const Header& header : message.headers) {
        longest = std::max(longest, LongestUriUserOrHost(header.value));
    }
    return longest;
}

// The CSeq's number, when it is one SIP allows (below 2^31), and its method.
struct SequenceNumber {
    bool valid = false;
    std::string_view method;
};

SequenceNumber CSeqOf(const Message& message) {
    const Header* cseq = FirstOf(message, Field::CSeq);
    if (cseq == nullptr) {
        return {};
    }
    const std::string_view value = Trimmed(cseq->value);
    std::size_t digits = 0;
    while (digits < value.size() && IsDigit(value[digits])) {
        ++digits;
    }
    constexpr std::size_t kMaxDigits = 10;
    if (digits == 0 || digits > kMaxDigits) {
        return {};
    }
    std::uint64_t number = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        number = number * 10 + static_cast<std::uint64_t>(value[i] - '0');
    }
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
    return {number < kLimit, Trimmed(value.substr(digits))};
}

// word ["@" word], as SIP writes a Call-ID. The engine reads a request whose Call-ID it could
// not parse as one without any.
bool IsWellFormedCallId(const Message& message) {
    const Header* callId = FirstOf(message, Field::CallId);
    if (callId == nullptr) {
        return false;
    }
    const std::string_view value = Trimmed(callId->value);
    auto isWordChar = [](char c) {
        return IsAlphanumeric(c) ||
               std::string_view("-.!%*_+`'~()<>:\\\"/[]?{}").find(c) != std::string_view::npos;
    };
    const std::size_t at = value.find('@');
    const std::string_view word = value.substr(0, at);
    const std::string_view host = at == std::string_view::npos ? "x" : value.substr(at + 1);
    return !word.empty() && !host.empty() && std::all_of(word.begin(), word.end(), isWordChar) &&
           std::all_of(host.begin(), host.end(), isWordChar);
}

std::string_view RequestUriOf(std::string_view requestLine) {
    const std::size_t first = requestLine.find(' ');
    const std::size_t last = requestLine.rfind(' ');
    return first < last ? requestLine.substr(first + 1, last - first - 1) : std::string_view();
}

std::size_t LongestDisplayName(const Message& message) {
    std::size_t longest = 0;
    for (const Header& header : message.headers) {
        longest = std::max(longest, LongestDisplayName(header.value));
    }
    return longest;
}

// The body length every Content-Length field states; nullopt when one is not a number or
// two disagree, 0 fields giving the whole rest of the datagram.
struct StatedLength {
    bool valid = true;
    std::optional<std::size_t> bytes;
};

StatedLength ContentLengthOf(const Message& message) {
    StatedLength stated;
    constexpr std::size_t kMaxDigits = 9;  // beyond any datagram
    for (const Header& header : message.headers) {
        if (FieldOf(header.name) != Field::ContentLength) {
            continue;
        }
        const std::string_view digits = Trimmed(header.value);
        if (digits.empty() || digits.size() > kMaxDigits ||
            !std::all_of(digits.begin(), digits.end(), IsDigit)) {
            return {false, std::nullopt};
        }
        std::size_t value = 0;
        for (const char c : digits) {
            value = value * 10 + static_cast<std::size_t>(c - '0');
        }
        if (stated.bytes && *stated.bytes != value) {
            return {false, std::nullopt};
        }
        stated.bytes = value;
    }
    return stated;
}

// The transport the top Via asks answers to be sent over ("UDP", "TCP" ...); empty when there
// is no Via or it cannot be read.
std::string_view TopViaTransport(const Message& message) {
    const Header* via = FirstOf(message, Field::Via);
    if (via == nullptr) {
        return {};
    }
    // "SIP / 2.0 / UDP host...": the third part of the sent-protocol, blanks allowed around "/".
    std::string_view rest = via->value;
    for (int slashes = 0; slashes < 2; ++slashes) {
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) {
            return {};
        }
        rest.remove_prefix(slash + 1);
    }
    while (!rest.empty() && IsBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < rest.size() && IsTokenChar(rest[end])) {
        ++end;
    }
    return rest.substr(0, end);
}

// The tag parameter of a From or To value; empty when it has none.
std::string_view TagOf(std::string_view value) {
    const std::size_t closing = value.rfind('>');
    std::string_view params = closing == std::string_view::npos ? value : value.substr(closing + 1);
    while (!params.empty()) {
        const std::size_t semicolon = params.find(';');
        if (semicolon == std::string_view::npos) {
            break;
        }
        params.remove_prefix(semicolon + 1);
        const std::string_view param = params.substr(0, params.find(';'));
        const std::size_t equals = param.find('=');
        if (equals != std::string_view::npos &&
            EqualsIgnoringCase(Trimmed(param.substr(0, equals)), "tag")) {
            return Trimmed(param.substr(equals + 1));
        }
    }
    return {};
}

std::size_t CopiedHeaderBytes(const Message& message) {
    std::size_t bytes = 0;
    for (const Header& header : message.headers) {
        switch (FieldOf(header.name)) {
            case Field::Via:
            case Field::From:
            case Field::To:
            case Field::CallId:
            case Field::CSeq:
            case Field::RecordRoute:
                bytes += header.line.size() + 2;
                break;
            default:
                break;
        }
    }
    return bytes;
}

enum class MethodKind { Served, NotServed, Unknown };

MethodKind KindOf(std::string_view method) {
    // The engine is set to refuse instant messages too, but its way to that refusal reads
    // the message before it checks it.
    static constexpr std::array<std::string_view, 7> kServed = {
        "INVITE", "ACK", "CANCEL", "BYE", "OPTIONS", "UPDATE", "PRACK"};
    static constexpr std::array<std::string_view, 7> kNotServed = {
        "REGISTER", "SUBSCRIBE", "NOTIFY", "PUBLISH", "INFO", "REFER", "MESSAGE"};
    auto is = [method](std::string_view known) { return method == known; };
    if (std::any_of(kServed.begin(), kServed.end(), is)) {
        return MethodKind::Served;
    }
    return std::any_of(kNotServed.begin(), kNotServed.end(), is) ? MethodKind::NotServed
                                                                 : MethodKind::Unknown;
}

bool IsKeepAlive(std::string_view datagram) {
    return std::all_of(datagram.begin(), datagram.end(),
                       [](char c) { return c == '\r' || c == '\n'; });
}

bool HasNulInHeader(std::string_view datagram, const Message& message) {
    return datagram.substr(0, message.bodyOffset).find('\0') != std::string_view::npos;
}

Verdict Drop(std::string_view why) {
    Verdict verdict;
    verdict.action = Action::Drop;
    verdict.reason = why;
    return verdict;
}

Verdict Refuse(int status, std::string_view reason) {
    Verdict verdict;
    verdict.action = Action::Refuse;
    verdict.status = status;
    verdict.reason = reason;
    return verdict;
}

Verdict Pass(std::size_t length) {
    Verdict verdict;
    verdict.length = length;
    return verdict;
}

Verdict InspectRequest(std::string_view datagram, const Message& message) {
    const std::string_view method = MethodOf(message.startLine);
    const bool isAck = method == "ACK";
    if (isAck) {
        const Header* to = FirstOf(message, Field::To);
        if (to != nullptr &&
            TagOf(to->value).substr(0, kRefusalTagPrefix.size()) == kRefusalTagPrefix) {
            return Drop("the acknowledgement of a refusal");
        }
    }
    // An answer goes where the top Via says; over anything but UDP it cannot leave.
    if (!EqualsIgnoringCase(TopViaTransport(message), "UDP")) {
        return Drop("answers cannot be sent over the top Via's transport");
    }
    auto refuse = [isAck](int status, std::string_view reason) {
        return isAck ? Drop(reason) : Refuse(status, reason);
    };
    if (!IsWellFormedRequestLine(message.startLine)) {
        return refuse(400, "Malformed Request Line");
    }
    switch (KindOf(method)) {
        case MethodKind::NotServed:
            return refuse(405, "Method Not Allowed");
        case MethodKind::Unknown:
            return refuse(501, "Not Implemented");
        case MethodKind::Served:
            break;
    }
    if (HasNulInHeader(datagram, message)) {
        return refuse(400, "NUL Byte In Header");
    }
    if (!IsWellFormedCallId(message)) {
        return refuse(400, "Bad Call-ID");
    }
    // The engine would answer with a number of its own making, or for another method.
    const SequenceNumber cseq = CSeqOf(message);
    if (!cseq.valid || cseq.method != method) {
        return refuse(400, "Bad CSeq");
    }
    // A Request-URI carries no header fields.
    if (RequestUriOf(message.startLine).find('?') != std::string_view::npos) {
        return refuse(400, "Header Fields In Request-URI");
    }
    const StatedLength stated = ContentLengthOf(message);
    if (!stated.valid) {
        return refuse(400, "Bad Content-Length");
    }
    if (stated.bytes && message.bodyOffset + *stated.bytes > datagram.size()) {
        return refuse(400, "Content-Length Beyond The Datagram");
    }
    if (HasMalformedMultipart(datagram, message,
                              stated.bytes.value_or(datagram.size() - message.bodyOffset))) {
        return refuse(400, "Malformed Multipart Body");
    }
    if (LongestDisplayName(message) > kMaxDisplayNameBytes) {
        return refuse(400, "Display Name Too Long");
    }
    if (RequestUriOf(message.startLine).size() > kMaxRequestUriBytes) {
        return refuse(414, "Request-URI Too Long");
    }
    if (LongestUriUserOrHost(message) > kMaxUriUserOrHostBytes) {
        return refuse(400, "Address Too Long");
    }
    if (CopiedHeaderBytes(message) > kMaxCopiedHeaderBytes) {
        return refuse(513, "Message Too Large");
    }
    return Pass(datagram.size());
}

Verdict InspectResponse(std::string_view datagram, const Message& message) {
    if (!IsWellFormedStatusLine(message.startLine)) {
        return Drop("a malformed status line");
    }
    if (HasNulInHeader(datagram, message)) {
        return Drop("a NUL byte in the header");
    }
    if (!CSeqOf(message).valid) {
        return Drop("a CSeq SIP does not allow");
    }
    if (!IsWellFormedCallId(message)) {
        return Drop("a Call-ID SIP does not allow");
    }
    const StatedLength stated = ContentLengthOf(message);
    if (!stated.valid) {
        return Drop("Content-Length is not one number");
    }
    if (stated.bytes && message.bodyOffset + *stated.bytes > datagram.size()) {
        return Drop("Content-Length beyond the datagram");
    }
    if (HasMalformedMultipart(datagram, message,
                              stated.bytes.value_or(datagram.size() - message.bodyOffset))) {
        return Drop("a malformed multipart body");
    }
    if (LongestDisplayName(message) > kMaxDisplayNameBytes) {
        return Drop("display name too long");
    }
    if (LongestUriUserOrHost(message) > kMaxUriUserOrHostBytes) {
        return Drop("an address too long");
    }
    return Pass(datagram.size());
}

bool StartsAsSip(std::string_view datagram) {
    std::string_view line = datagram.substr(0, datagram.find('\n'));
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return IsStatusLine(line) || IsRequestLine(line);
}

}  // namespace

Verdict Inspect(std::string_view datagram) {
    if (IsKeepAlive(datagram)) {
        return Pass(datagram.size());
    }
    if (!StartsAsSip(datagram)) {
        return Drop("no SIP start line");
    }
    const std::optional<Message> message = Parse(datagram);
    if (!message) {
        return Drop("the header ends nowhere in the datagram");
    }
    Verdict verdict = IsStatusLine(message->startLine) ? InspectResponse(datagram, *message)
                                                       : InspectRequest(datagram, *message);
    // Over UDP a datagram holds one message: bytes after its body are no part of it.
    const StatedLength stated = ContentLengthOf(*message);
    if (verdict.action == Action::Pass && stated.bytes) {
        verdict.length = message->bodyOffset + *stated.bytes;
    }
    if (verdict.action == Action::Pass) {
        verdict.rewritten = WithoutEmptyFields(datagram, *message, verdict.length);
    }
    return verdict;
}

std::string Refusal(std::string_view request, int status, std::string_view reason,
                    std::string_view tagSuffix) {
    const std::optional<Message> message = Parse(request);
    if (!message || FirstOf(*message, Field::Via) == nullptr) {
        return {};
    }
    const Header* from = FirstOf(*message, Field::From);
    const Header* to = FirstOf(*message, Field::To);
    const Header* callId = FirstOf(*message, Field::CallId);
    const Header* cseq = FirstOf(*message, Field::CSeq);
    if (from == nullptr || to == nullptr || callId == nullptr || cseq == nullptr) {
        return {};
    }
    std::string response = "SIP/2.0 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
    for (const Header& header : message->headers) {
        if (FieldOf(header.name) == Field::Via) {
            response.append(header.line).append("\r\n");
        }
    }
    response.append(from->line).append("\r\n");
    response.append(to->line);
    if (TagOf(to->value).empty()) {
        response.append(";tag=").append(kRefusalTagPrefix).append(tagSuffix);
    }
    response.append("\r\n");
    response.append(callId->line).append("\r\n");
    response.append(cseq->line).append("\r\n");
    if (status == 405) {
        response.append("Allow: ").append(kAllowedMethods).append("\r\n");
    }
    response.append("Content-Length: 0\r\n\r\n");
    return response;
}

}  // namespace sipgate
