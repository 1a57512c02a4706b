#include "platform/rtc/sip_message.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sipgate {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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

}  // namespace

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAlphanumeric(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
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

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c)) {
        return true;
    }
    return std::string_view("-.!%*_+`'~").find(c) != std::string_view::npos;
}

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
        } else {
            message.hasStrayLine = true;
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

bool IsWellFormedStatusLine(std::string_view line) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos || !IsSipVersion(line.substr(0, first))) {
        return false;
    }
    const std::string_view rest = line.substr(first + 1);
    return rest.size() >= 4 && AreDigits(rest.substr(0, 3)) && rest[3] == ' ';
}

std::string_view MethodOf(std::string_view requestLine) {
    return requestLine.substr(0, requestLine.find(' '));
}

std::string_view RequestUriOf(std::string_view requestLine) {
    const std::size_t first = requestLine.find(' ');
    const std::size_t last = requestLine.rfind(' ');
    return first < last ? requestLine.substr(first + 1, last - first - 1) : std::string_view();
}

}  // namespace sipgate
