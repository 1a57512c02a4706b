#include "platform/rtc/sip_field_rules.h"

#include <algorithm>
#include <cstdint>

namespace sipgate {
namespace {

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

// "scheme:rest" with a scheme of letters, digits, "+", "-" and "." and nothing blank.
bool IsAddressWithScheme(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == 0 || colon == std::string_view::npos || !IsAlphanumeric(address.front())) {
        return false;
    }
    auto isSchemeChar = [](char c) {
        return IsAlphanumeric(c) || c == '+' || c == '-' || c == '.';
    };
    return std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon),
                       isSchemeChar) &&
           std::none_of(address.begin(), address.end(), IsBlank);
}

bool IsReadableAddress(std::string_view value) {
    value = Trimmed(value);
    std::size_t opening = std::string_view::npos;
    std::size_t closing = std::string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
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
            if (opening != std::string_view::npos) {
                return false;
            }
            opening = i;
        } else if (c == '>') {
            if (opening == std::string_view::npos || closing != std::string_view::npos) {
                return false;
            }
            closing = i;
        }
    }
    if (quoted || (opening == std::string_view::npos) != (closing == std::string_view::npos)) {
        return false;
    }
    const std::string_view address =
        opening == std::string_view::npos
            ? Trimmed(value.substr(0, value.find(';')))
            : Trimmed(value.substr(opening + 1, closing - opening - 1));
    return IsAddressWithScheme(address);
}

// The field's line with every fold (a line end and the blanks after it) made one space, which
// is what a fold means.
std::string Unfolded(std::string_view line) {
    std::string unfolded;
    unfolded.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\r' || line[i] == '\n') {
            while (i + 1 < line.size() && IsBlank(line[i + 1])) {
                ++i;
            }
            unfolded += ' ';
        } else {
            unfolded += line[i];
        }
    }
    return unfolded;
}

}  // namespace

bool HasWellFormedFieldNames(const Message& message) {
    return !message.hasStrayLine &&
           std::all_of(message.headers.begin(), message.headers.end(), [](const Header& header) {
               const std::string_view name = Trimmed(header.name);
               return !name.empty() && std::all_of(name.begin(), name.end(), IsTokenChar);
           });
}

bool HasReadableFromAndTo(const Message& message) {
    const Header* from = FirstOf(message, Field::From);
    const Header* to = FirstOf(message, Field::To);
    return from != nullptr && to != nullptr && IsReadableAddress(from->value) &&
           IsReadableAddress(to->value);
}

std::string Tidied(std::string_view datagram, const Message& message, std::size_t length) {
    auto isEmpty = [](const Header& header) { return Trimmed(header.value).empty(); };
    auto isFolded = [](const Header& header) {
        return header.line.find('\n') != std::string_view::npos;
    };
    const bool hasEmptyField = std::any_of(message.headers.begin(), message.headers.end(), isEmpty);
    const bool hasFold = std::any_of(message.headers.begin(), message.headers.end(), isFolded);
    const std::size_t bodyBytes = length - message.bodyOffset;
    const bool lacksLength = FirstOf(message, Field::ContentLength) == nullptr && bodyBytes > 0;
    if (!hasEmptyField && !lacksLength && !hasFold) {
        return {};
    }
    std::string tidy(message.startLine);
    tidy += "\r\n";
    for (const Header& header : message.headers) {
        if (!isEmpty(header)) {
            tidy.append(Unfolded(header.line)).append("\r\n");
        }
    }
    if (lacksLength) {
        tidy.append("Content-Length: ").append(std::to_string(bodyBytes)).append("\r\n");
    }
    tidy += "\r\n";
    tidy.append(datagram.substr(message.bodyOffset, bodyBytes));
    return tidy;
}

std::size_t LongestUriUserOrHost(const Message& message) {
    std::size_t longest = LongestUriUserOrHost(message.startLine);
    for (const Header& header : message.headers) {
        longest = std::max(longest, LongestUriUserOrHost(header.value));
    }
    return longest;
}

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

std::size_t LongestDisplayName(const Message& message) {
    std::size_t longest = 0;
    for (const Header& header : message.headers) {
        longest = std::max(longest, LongestDisplayName(header.value));
    }
    return longest;
}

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

std::string_view ParameterOf(std::string_view params, std::string_view name) {
    while (!params.empty()) {
        const std::size_t semicolon = params.find(';');
        if (semicolon == std::string_view::npos) {
            break;
        }
        params.remove_prefix(semicolon + 1);
        const std::string_view param = params.substr(0, params.find_first_of(";,"));
        const std::size_t equals = param.find('=');
        if (equals != std::string_view::npos &&
            EqualsIgnoringCase(Trimmed(param.substr(0, equals)), name)) {
            return Trimmed(param.substr(equals + 1));
        }
    }
    return {};
}

namespace {

// What a challenge's comma-separated parameters hold: a realm and a nonce with values, and
// every quoted value closed.
struct ChallengeParams {
    bool closed = true;
    bool hasRealm = false;
    bool hasNonce = false;
};

ChallengeParams ReadChallengeParams(std::string_view params) {
    ChallengeParams read;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= params.size(); ++at) {
        const bool end = at == params.size();
        if (!end && params[at] == '\\' && quoted) {
            ++at;
            continue;
        }
        if (!end && params[at] == '"') {
            quoted = !quoted;
            continue;
        }
        if (end || (params[at] == ',' && !quoted)) {
            const std::string_view param = params.substr(start, at - start);
            const std::size_t equals = param.find('=');
            if (equals != std::string_view::npos && !Trimmed(param.substr(equals + 1)).empty()) {
                const std::string_view name = Trimmed(param.substr(0, equals));
                read.hasRealm = read.hasRealm || EqualsIgnoringCase(name, "realm");
                read.hasNonce = read.hasNonce || EqualsIgnoringCase(name, "nonce");
            }
            start = at + 1;
        }
    }
    read.closed = !quoted;
    return read;
}

bool IsChallenge(std::string_view name) {
    const std::string_view trimmed = Trimmed(name);
    return EqualsIgnoringCase(trimmed, "WWW-Authenticate") ||
           EqualsIgnoringCase(trimmed, "Proxy-Authenticate");
}

}  // namespace

bool HasIncompleteChallenge(const Message& message) {
    for (const Header& header : message.headers) {
        if (!IsChallenge(header.name)) {
            continue;
        }
        const std::string_view value = Trimmed(header.value);
        const std::size_t schemeEnd = value.find_first_of(" \t");
        const ChallengeParams params = ReadChallengeParams(
            schemeEnd == std::string_view::npos ? std::string_view() : value.substr(schemeEnd));
        const std::string_view scheme = value.substr(0, schemeEnd);
        if (!EqualsIgnoringCase(scheme, "Digest") || !params.closed || !params.hasRealm ||
            !params.hasNonce) {
            return true;
        }
    }
    return false;
}

std::string_view TagOf(std::string_view value) {
    const std::size_t closing = value.rfind('>');
    return ParameterOf(closing == std::string_view::npos ? value : value.substr(closing + 1),
                       "tag");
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

bool HasNulInHeader(std::string_view datagram, const Message& message) {
    return datagram.substr(0, message.bodyOffset).find('\0') != std::string_view::npos;
}

}  // namespace sipgate
