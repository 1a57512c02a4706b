#pragma once

#include <string>
#include <string_view>

// The SIP gate stands between the network and the engine (see sip_gate.cpp for datagrams,
// sip_stream_gate.cpp for TCP and TLS connections): every message that arrives on a guarded
// port or on a connection the engine speaks SIP over is judged by sipgate::Inspect before the
// engine reads it.
namespace sipgate {

// Guards the UDP socket the engine listens on at `port` (several engines may run at once).
void Guard(int port);
void Release(int port);

// Guards every TCP or TLS connection the engine speaks SIP over, from now on.
void GuardStreams();

// What comes of one whole message from the network: what the engine reads of it (nothing when
// empty) and the gate's own answer to the sender (none when empty). `transport` is the one it
// came over: "UDP", "TCP" or "TLS".
struct Handling {
    std::string handedOver;
    std::string answer;
};

Handling Handle(std::string_view message, std::string_view transport);

// Notes a message the engine sent, to judge the answers to its requests.
void NoteSent(std::string_view message);

}  // namespace sipgate
