#include "platform/rtc/sip_sent_requests.h"

#include <algorithm>

#include "platform/rtc/sip_field_rules.h"
#include "platform/rtc/sip_message.h"

namespace sipgate {
namespace {

int StatusOf(std::string_view statusLine) {
    const std::string_view code = statusLine.substr(statusLine.find(' ') + 1, 3);
    int status = 0;
    for (const char c : code) {
        status = status * 10 + (IsDigit(c) ? c - '0' : 0);
    }
    return status;
}

}  // namespace

std::optional<MessageIdentity> IdentityOf(std::string_view datagram) {
    const std::optional<Message> message = Parse(datagram);
    if (!message) {
        return std::nullopt;
    }
    MessageIdentity identity;
    identity.isResponse = IsStatusLine(message->startLine);
    if (identity.isResponse) {
        identity.status = StatusOf(message->startLine);
    }
    if (const Header* via = FirstOf(*message, Field::Via)) {
        identity.branch = ParameterOf(via->value, "branch");
    }
    if (const Header* callId = FirstOf(*message, Field::CallId)) {
        identity.callId = Trimmed(callId->value);
    }
    if (const Header* from = FirstOf(*message, Field::From)) {
        identity.fromTag = TagOf(from->value);
    }
    if (const Header* to = FirstOf(*message, Field::To)) {
        identity.toTag = TagOf(to->value);
    }
    if (const Header* cseq = FirstOf(*message, Field::CSeq)) {
        const std::string_view value = Trimmed(cseq->value);
        identity.cseqMethod = Trimmed(value.substr(std::min(value.find(' '), value.size())));
    }
    return identity;
}

void SentRequests::Remember(std::string_view request) {
    const std::optional<MessageIdentity> identity = IdentityOf(request);
    if (!identity || identity->isResponse || identity->branch.empty()) {
        return;
    }
    // A retransmission, or the ACK or CANCEL of an INVITE, shares its branch.
    if (std::any_of(sent_.begin(), sent_.end(),
                    [&identity](const Sent& sent) { return sent.branch == identity->branch; })) {
        return;
    }
    sent_[next_] = {std::string(identity->branch),
                    std::string(identity->callId),
                    std::string(identity->fromTag),
                    {}};
    next_ = (next_ + 1) % sent_.size();
}

std::string_view SentRequests::Problem(std::string_view response) {
    const std::optional<MessageIdentity> identity = IdentityOf(response);
    if (!identity || !identity->isResponse || identity->branch.empty()) {
        return {};
    }
    for (Sent& sent : sent_) {
        if (sent.branch != identity->branch) {
            continue;
        }
        if (sent.callId != identity->callId || sent.fromTag != identity->fromTag) {
            return "an answer without its request's Call-ID or From tag";
        }
        const bool answersTheCall =
            identity->status >= 200 && identity->status < 300 && identity->cseqMethod == "INVITE";
        if (answersTheCall && sent.answeredBy.empty()) {
            sent.answeredBy = identity->toTag;
        } else if (answersTheCall && sent.answeredBy != identity->toTag) {
            return "a second callee's answer to a forked call";
        }
        return {};
    }
    return {};
}

}  // namespace sipgate
