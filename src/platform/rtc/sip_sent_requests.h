#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The gate's memory of what the engine sent, to judge the answers that come back.
namespace sipgate {

// What ties a message to its transaction and dialog.
struct MessageIdentity {
    bool isResponse = false;
    int status = 0;           // of a response
    std::string_view branch;  // of the top Via
    std::string_view callId;
    std::string_view fromTag;
    std::string_view toTag;
    std::string_view cseqMethod;  // the method the CSeq names
};

// Nullopt when the datagram is no message whose header ends.
std::optional<MessageIdentity> IdentityOf(std::string_view datagram);

// The requests the engine sent last, by the branch of their top Via. The engine matches an
// answer to its request by that branch alone: an answer with another Call-ID or From tag made
// it build a second dialog with the first one's identity, and the next request of the call
// ended the process. Of a call forked to several callees it takes the first 2xx only: it ACKs
// and hangs up on the others with a transaction that meets a null when the engine stops.
class SentRequests {
  public:
    void Remember(std::string_view request);
    // Why `response` is not to reach the engine; empty when it may.
    std::string_view Problem(std::string_view response);

  private:
    struct Sent {
        std::string branch;
        std::string callId;
        std::string fromTag;
        std::string answeredBy;  // the To tag of the first 2xx to an INVITE
    };
    static constexpr std::size_t kRemembered = 32;
    std::array<Sent, kRemembered> sent_;
    std::size_t next_ = 0;
};

}  // namespace sipgate
