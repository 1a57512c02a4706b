/*
 * Judges each incoming SIP datagram before the engine sees it. Keep-alives pass; anything without
 * a SIP start line or a complete header is dropped. Responses go through InspectResponse and
 * requests through InspectRequest, each a fixed sequence of checks whose first failure decides the
 * verdict. A failing request is refused with a status and reason that Refusal turns into an
 * answer, except an ACK, which is only dropped; a failing response is dropped. A passing message
 * is cut to its stated length and tidied into the rewritten text.
 */
#include "platform/rtc/sip_datagram_rules.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/rtc/sip_body_rules.h"
#include "platform/rtc/sip_field_rules.h"
#include "platform/rtc/sip_message.h"

namespace sipgate {
namespace {

// Served methods reach the engine; NotServed ones are refused with 405 and an Allow list, Unknown
// ones with 501.
enum class MethodKind { Served, NotServed, Unknown };

MethodKind KindOf(std::string_view method) {
    // The engine is set to refuse instant messages too, but its way to that refusal reads
    // the message before it checks it. It sends no provisional answer that asks for a PRACK.
    static constexpr std::array<std::string_view, 6> kServed = {"INVITE", "ACK",     "CANCEL",
                                                                "BYE",    "OPTIONS", "UPDATE"};
    static constexpr std::array<std::string_view, 8> kNotServed = {
        "REGISTER", "SUBSCRIBE", "NOTIFY", "PUBLISH", "INFO", "REFER", "MESSAGE", "PRACK"};
    // The comparison is exact and case-sensitive, so a lowercase method name is Unknown.
    auto is = [method](std::string_view known) { return method == known; };
    if (std::any_of(kServed.begin(), kServed.end(), is)) {
        return MethodKind::Served;
    }
    return std::any_of(kNotServed.begin(), kNotServed.end(), is) ? MethodKind::NotServed
                                                                 : MethodKind::Unknown;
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

Verdict InspectRequest(std::string_view datagram, const Message& message,
                       std::string_view transport) {
    const std::string_view method = MethodOf(message.startLine);
    const bool isAck = method == "ACK";
    if (isAck) {
        const Header* to = FirstOf(message, Field::To);
        // Refusal tags every To it answers with kRefusalTagPrefix, so an ACK carrying that tag
        // acknowledges one of the gate's own refusals, which the engine never sent.
        if (to != nullptr &&
            TagOf(to->value).substr(0, kRefusalTagPrefix.size()) == kRefusalTagPrefix) {
            return Drop("the acknowledgement of a refusal");
        }
    }
    // An answer goes where the top Via says; over any transport but this one it cannot leave.
    if (!EqualsIgnoringCase(TopViaTransport(message), transport)) {
        return Drop("answers cannot be sent over the top Via's transport");
    }
    // An ACK gets no answer, so every later refusal becomes a drop for it that keeps the reason.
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
    if (!HasWellFormedFieldNames(message)) {
        return refuse(400, "Malformed Header Field Name");
    }
    if (!IsWellFormedCallId(message)) {
        return refuse(400, "Bad Call-ID");
    }
    if (!HasReadableFromAndTo(message)) {
        return refuse(400, "Bad From Or To");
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
    // Example: a body at offset 300 with Content-Length 500 in a 700-byte datagram would end at
    // 800, so it is refused.
    if (stated.bytes && message.bodyOffset + *stated.bytes > datagram.size()) {
        return refuse(400, "Content-Length Beyond The Datagram");
    }
    // Without a Content-Length the body runs to the end of the datagram.
    const std::size_t bodyBytes = stated.bytes.value_or(datagram.size() - message.bodyOffset);
    if (HasMalformedMultipart(datagram, message, bodyBytes)) {
        return refuse(400, "Malformed Multipart Body");
    }
    if (HasSessionDescriptionWithoutOrigin(datagram, message, bodyBytes)) {
        return refuse(400, "Session Description Without Origin");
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

// A 3xx answer to a REGISTER. The engine's registration refresher, once redirected, later sends
// its refresh with an object it has already freed: the process ends minutes after the answer.
bool IsRedirectionOfARegistration(const Message& message) {
    // The character after the first space of the status line is the class digit: "SIP/2.0 302
    // Moved" gives 3.
    const std::string_view code = message.startLine.substr(message.startLine.find(' ') + 1, 1);
    return code == "3" && CSeqOf(message).method == "REGISTER";
}

Verdict InspectResponse(std::string_view datagram, const Message& message) {
    // A response is never answered, so every failed check here is a drop.
    if (!IsWellFormedStatusLine(message.startLine)) {
        return Drop("a malformed status line");
    }
    if (HasNulInHeader(datagram, message)) {
        return Drop("a NUL byte in the header");
    }
    // Tested before the redirection check, which reads the CSeq's method.
    if (!CSeqOf(message).valid) {
        return Drop("a CSeq SIP does not allow");
    }
    if (IsRedirectionOfARegistration(message)) {
        return Drop("a redirection of a registration");
    }
    if (!IsWellFormedCallId(message)) {
        return Drop("a Call-ID SIP does not allow");
    }
    if (!HasWellFormedFieldNames(message) || !HasReadableFromAndTo(message)) {
        return Drop("a header field that cannot be read");
    }
    if (HasIncompleteChallenge(message)) {
        return Drop("a challenge without its realm or nonce");
    }
    const StatedLength stated = ContentLengthOf(message);
    if (!stated.valid) {
        return Drop("Content-Length is not one number");
    }
    if (stated.bytes && message.bodyOffset + *stated.bytes > datagram.size()) {
        return Drop("Content-Length beyond the datagram");
    }
    const std::size_t bodyBytes = stated.bytes.value_or(datagram.size() - message.bodyOffset);
    if (HasMalformedMultipart(datagram, message, bodyBytes)) {
        return Drop("a malformed multipart body");
    }
    if (HasSessionDescriptionWithoutOrigin(datagram, message, bodyBytes)) {
        return Drop("a session description without origin");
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
    // Only the first line is tested, with a trailing CR removed; a datagram with no LF is tested
    // whole.
    std::string_view line = datagram.substr(0, datagram.find('\n'));
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return IsStatusLine(line) || IsRequestLine(line);
}

}  // namespace

bool IsKeepAlive(std::string_view datagram) {
    // An empty datagram counts as a keep-alive too, since all_of holds over no characters.
    return std::all_of(datagram.begin(), datagram.end(),
                       [](char c) { return c == '\r' || c == '\n'; });
}

Verdict Inspect(std::string_view datagram, std::string_view transport) {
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
    // StartsAsSip accepted either a status line or a request line, so anything that is not a
    // status line is handled as a request.
    Verdict verdict = IsStatusLine(message->startLine)
                          ? InspectResponse(datagram, *message)
                          : InspectRequest(datagram, *message, transport);
    // Over UDP a datagram holds one message: bytes after its body are no part of it.
    const StatedLength stated = ContentLengthOf(*message);
    // Example: a 500-byte datagram whose body starts at 300 with Content-Length 100 passes as 400
    // bytes; the last 100 are not forwarded.
    if (verdict.action == Action::Pass && stated.bytes) {
        verdict.length = message->bodyOffset + *stated.bytes;
    }
    if (verdict.action == Action::Pass) {
        verdict.rewritten = Tidied(datagram, *message, verdict.length);
    }
    return verdict;
}

std::string Refusal(std::string_view request, int status, std::string_view reason,
                    std::string_view tagSuffix) {
    const std::optional<Message> message = Parse(request);
    // The answer goes back by the Via lines; with none, or without From, To, Call-ID or CSeq, no
    // answer is built and the result is empty.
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
        // Every Via line is copied, in the order the request gave them.
        if (FieldOf(header.name) == Field::Via) {
            response.append(header.line).append("\r\n");
        }
    }
    response.append(from->line).append("\r\n");
    response.append(to->line);
    // A To without a tag gets one starting with kRefusalTagPrefix, which lets InspectRequest
    // recognise and drop the ACK of this refusal.
    if (TagOf(to->value).empty()) {
        response.append(";tag=").append(kRefusalTagPrefix).append(tagSuffix);
    }
    response.append("\r\n");
    response.append(callId->line).append("\r\n");
    response.append(cseq->line).append("\r\n");
    // Only a 405 lists kAllowedMethods.
    if (status == 405) {
        response.append("Allow: ").append(kAllowedMethods).append("\r\n");
    }
    // A refusal never carries a body.
    response.append("Content-Length: 0\r\n\r\n");
    return response;
}

}  // namespace sipgate
