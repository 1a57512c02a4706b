#pragma once

// The SIP gate stands between the engine's SIP socket and the engine (see sip_gate.cpp): every
// datagram that arrives on a guarded port is judged by sipgate::Inspect before the engine
// reads it.
namespace sipgate {

// Guards the UDP socket the engine listens on at `port` (several engines may run at once).
void Guard(int port);
void Release(int port);

}  // namespace sipgate
