#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the SIP gate (sip_gate.cpp) does with a datagram that arrives on the engine's SIP socket,
// before the engine reads it. The engine takes well-formed SIP from a provider as it always
// did; what it cannot take (it would end the process, answer nobody or read past the datagram)
// is answered here or dropped.
namespace sipgate {

// Display names of this many bytes or fewer reach the engine. Its parser fails on a name of
// about a thousand and then meets a null; no provider sends names anywhere near this long.
inline constexpr std::size_t kMaxDisplayNameBytes = 512;

// The engine's parser takes time and memory that grow with the square of some lengths (the
// request's address, the user and host of an address in a header): a Request-URI of 8,000
// bytes held it for minutes and took gigabytes. Longer ones are refused; a DNS name has at
// most 253 characters, and no number or user name comes near these.
inline constexpr std::size_t kMaxRequestUriBytes = 256;
inline constexpr std::size_t kMaxUriUserOrHostBytes = 255;

// The header fields a response copies from its request (Via, From, To, Call-ID, CSeq,
// Record-Route) may take this many bytes. The engine cannot build an answer much larger than
// about 16 KiB and would offer a call it cannot answer.
inline constexpr std::size_t kMaxCopiedHeaderBytes = 12000;

// The methods the engine serves for the dialer, as a 405 names them. Other methods of SIP
// (instant messages among them) are refused here with 405, methods SIP does not know with 501.
inline constexpr std::string_view kAllowedMethods = "INVITE, ACK, CANCEL, BYE, OPTIONS, UPDATE";

// The tags the gate gives the To of its refusals begin with this; the ACK of such a refusal
// is the gate's and never reaches the engine.
inline constexpr std::string_view kRefusalTagPrefix = "nvxgate";

enum class Action {
    Pass,    // the engine reads the first `length` bytes: the one message the datagram holds
    Drop,    // the engine never sees it and nobody is answered
    Refuse,  // the engine never sees it; the sender is answered `status` `reason`
};

struct Verdict {
    Action action = Action::Pass;
    std::size_t length = 0;
    int status = 0;
    std::string_view reason;  // for Refuse the reason phrase; for Drop why, for diagnostics
    // For Pass, when not empty: what the engine reads instead of the datagram's first `length`
    // bytes, the message tidied (see Tidied in sip_field_rules.h).
    std::string rewritten;
};

// Line ends only: what a peer sends to keep a way through NAT open.
bool IsKeepAlive(std::string_view datagram);

// The gate's decision for one datagram received on the engine's SIP socket. The engine reads
// its socket as a stream: a message whose header never ends for it (no empty line, a NUL byte)
// or whose body runs on past the datagram would swallow every message after it. So each
// datagram handed over is one whole message, or a keep-alive. `transport` is the one the message
// came over ("UDP", "TCP", "TLS"): the engine sends its answers over the transport the top Via
// names, so a request whose top Via names another could never be answered.
Verdict Inspect(std::string_view datagram, std::string_view transport = "UDP");

// The response refusing `request` with `status` and `reason`: its Via, From, To, Call-ID and
// CSeq header fields copied, a tag of the gate's own added to the To, an Allow for 405.
// Empty when the request lacks what a response needs (then it is dropped instead).
std::string Refusal(std::string_view request, int status, std::string_view reason,
                    std::string_view tagSuffix);

}  // namespace sipgate
