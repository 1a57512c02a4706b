/*
 * Reads message bodies for the gate. A multipart body is split into parts by the boundary its
 * Content-Type names, and nested multiparts are followed up to eight levels. A session description
 * is looked for either as the whole body or as a part, and each one found is checked for an origin
 * line of at least six fields. Every span is a string_view into the datagram, so the datagram must
 * outlive the results.
 */
#include "platform/rtc/sip_body_rules.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace sipgate {
namespace {

// The boundary a multipart Content-Type value names; nullopt for a body of another type, empty
// when it names none.
std::optional<std::string_view> BoundaryOf(std::string_view contentType) {
    if (!StartsWithIgnoringCase(Trimmed(contentType), "multipart/")) {
        return std::nullopt;
    }
    // The scan starts over the whole value; the first semicolon found skips past the media type
    // itself.
    std::string_view params = contentType;
    while (true) {
        const std::size_t semicolon = params.find(';');
        if (semicolon == std::string_view::npos) {
            // With parameters exhausted the boundary is empty, which MultipartParts rejects, so a
            // multipart type naming no boundary counts as malformed.
            return std::string_view();
        }
        params.remove_prefix(semicolon + 1);
        const std::string_view param = params.substr(0, params.find(';'));
        const std::size_t equals = param.find('=');
        if (equals != std::string_view::npos &&
            EqualsIgnoringCase(Trimmed(param.substr(0, equals)), "boundary")) {
            std::string_view boundary = Trimmed(param.substr(equals + 1));
            if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"') {
                // Example: boundary="abc" yields abc, while a value that is a single quote
                // character is kept as it stands.
                boundary = boundary.substr(1, boundary.size() - 2);
            }
            return boundary;
        }
    }
}

std::optional<std::string_view> MultipartBoundary(const Message& message) {
    const Header* type = FirstOf(message, Field::ContentType);
    return type == nullptr ? std::nullopt : BoundaryOf(type->value);
}

// The parts of `body` between delimiter lines of `boundary`, closed by the last delimiter;
// nullopt when the body is not that, or holds no part.
std::optional<std::vector<std::string_view>> MultipartParts(std::string_view body,
                                                            std::string_view boundary) {
    constexpr std::size_t kMaxBoundaryChars = 70;
    // An empty boundary comes from a multipart type that names none.
    if (boundary.empty() || boundary.size() > kMaxBoundaryChars) {
        return std::nullopt;
    }
    const std::string delimiter = "--" + std::string(boundary);
    const std::string delimiterAfterLine = "\r\n" + delimiter;
    std::size_t position = 0;
    // The body may open with the delimiter, or with a preamble; then the first delimiter must
    // start a line, and position moves past that CRLF onto its dashes.
    if (body.substr(0, delimiter.size()) != delimiter) {
        position = body.find(delimiterAfterLine);
        if (position == std::string_view::npos) {
            return std::nullopt;
        }
        position += 2;
    }
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t after = position + delimiter.size();
        // The closing delimiter is the delimiter followed by "--"; a body whose first delimiter is
        // the closing one holds no part and yields nullopt.
        if (body.substr(after, 2) == "--") {
            return parts.empty() ? std::nullopt : std::optional(parts);
        }
        // Spaces and tabs may follow a delimiter before its line break.
        while (after < body.size() && (body[after] == ' ' || body[after] == '\t')) {
            ++after;
        }
        if (body.substr(after, 2) != "\r\n") {
            return std::nullopt;
        }
        const std::size_t next = body.find(delimiterAfterLine, after);
        if (next == std::string_view::npos) {
            return std::nullopt;
        }
        // A part runs from after the delimiter line's CRLF up to the CRLF before the next
        // delimiter, which belongs to that delimiter. Example with boundary b: "--b\r\nX\r\n--b--"
        // finds the next delimiter at 6, takes the part "X" at 5, then sees "--" at 11 and stops.
        parts.push_back(body.substr(after + 2, next - after - 2));
        position = next + 2;
    }
}

bool IsSessionDescriptionType(std::string_view contentType) {
    // Parameters after the first semicolon, such as a charset, are left out of the comparison.
    return EqualsIgnoringCase(Trimmed(contentType.substr(0, contentType.find(';'))),
                              "application/sdp");
}

// An "o=" line of six fields, which the engine reads without looking whether it is there.
bool HasOrigin(std::string_view sessionDescription) {
    std::size_t lineStart = 0;
    while (lineStart < sessionDescription.size()) {
        const std::size_t lineEnd = sessionDescription.find('\n', lineStart);
        std::string_view line = sessionDescription.substr(lineStart, lineEnd - lineStart);
        // Only the first o= line is judged; any later one is not looked at.
        if (line.substr(0, 2) == "o=") {
            int fields = 0;
            bool inField = false;
            for (const char c : line.substr(2)) {
                const bool blank = IsBlank(c);
                // A field starts at each non-blank character that follows a blank or the "o=".
                // Example: "o=- 1 1 IN IP4 h" counts six fields.
                fields += !blank && !inField ? 1 : 0;
                inField = !blank;
            }
            return fields >= 6;
        }
        if (lineEnd == std::string_view::npos) {
            break;
        }
        lineStart = lineEnd + 1;
    }
    return false;
}

// The Content-Type among a body part's own header lines; empty when it has none.
std::string_view PartContentType(std::string_view part) {
    const std::size_t headerEnd = part.find("\r\n\r\n");
    // A part without the blank line that ends its headers is taken to have no headers at all.
    std::string_view headers = part.substr(0, headerEnd == std::string_view::npos ? 0 : headerEnd);
    while (!headers.empty()) {
        const std::size_t lineEnd = headers.find("\r\n");
        const std::string_view line = headers.substr(0, lineEnd);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos &&
            FieldOf(line.substr(0, colon)) == Field::ContentType) {
            // The value keeps its leading whitespace; BoundaryOf and IsSessionDescriptionType trim
            // before they compare.
            return line.substr(colon + 1);
        }
        headers.remove_prefix(lineEnd == std::string_view::npos ? headers.size() : lineEnd + 2);
    }
    return {};
}

std::string_view PartBody(std::string_view part) {
    const std::size_t headerEnd = part.find("\r\n\r\n");
    // Without a header end the whole part is body.
    return headerEnd == std::string_view::npos ? part : part.substr(headerEnd + 4);
}

// Whether `body` of Content-Type `contentType` is multipart other than well-formed parts, or
// ends in a part with nothing in it, on which the engine meets a null while it sends the body on.
// A part that is multipart itself is judged the same way: the engine reads nested parts too.
bool IsMalformedMultipart(std::string_view contentType, std::string_view body, int depth = 0) {
    constexpr int kMaxNesting = 8;
    const std::optional<std::string_view> boundary = BoundaryOf(contentType);
    if (!boundary) {
        return false;
    }
    const auto parts = MultipartParts(body, *boundary);
    // Only the last part has to hold something; an empty earlier part passes here.
    if (!parts || PartBody(parts->back()).empty()) {
        return true;
    }
    return std::any_of(parts->begin(), parts->end(), [depth](std::string_view part) {
        const std::string_view partType = PartContentType(part);
        // Parts that are not multipart are not examined further; a nested multipart reached at
        // depth eight or more counts as malformed without being read.
        return BoundaryOf(partType) &&
               (depth >= kMaxNesting || IsMalformedMultipart(partType, PartBody(part), depth + 1));
    });
}

}  // namespace

bool HasMalformedMultipart(std::string_view datagram, const Message& message,
                           std::size_t bodyBytes) {
    const Header* type = FirstOf(message, Field::ContentType);
    // The body is bodyBytes from bodyOffset; the callers check first that a stated length fits in
    // the datagram.
    return type != nullptr &&
           IsMalformedMultipart(type->value, datagram.substr(message.bodyOffset, bodyBytes));
}

bool HasSessionDescriptionWithoutOrigin(std::string_view datagram, const Message& message,
                                        std::size_t bodyBytes) {
    const std::string_view body = datagram.substr(message.bodyOffset, bodyBytes);
    const Header* type = FirstOf(message, Field::ContentType);
    // A top-level description is judged whole; only a body of another type is searched as
    // multipart.
    if (type != nullptr && IsSessionDescriptionType(type->value)) {
        return !HasOrigin(body);
    }
    const std::optional<std::string_view> boundary = MultipartBoundary(message);
    // Parts are searched one level deep here, so a description inside a nested multipart is not
    // examined.
    const auto parts = boundary ? MultipartParts(body, *boundary) : std::nullopt;
    return parts && std::any_of(parts->begin(), parts->end(), [](std::string_view part) {
               return IsSessionDescriptionType(PartContentType(part)) && !HasOrigin(PartBody(part));
           });
}

}  // namespace sipgate
