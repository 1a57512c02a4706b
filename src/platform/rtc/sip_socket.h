#pragma once

#include <string>
#include <vector>

// A SIP server a stream connection may lead to: its host as the engine was given it (a name or
// an address) and its port.
struct SipServerEndpoint {
    std::string host;
    int port = 0;
};

// The descriptor of this process's UDP socket bound to local `port`, or -1 when there is none
// or the system does not let a process list its own descriptors.
int FindUdpSocketBoundTo(int port);

// The local port `descriptor` is bound to when it is a UDP socket; 0 otherwise.
int BoundUdpPort(int descriptor);

// Whether `descriptor` is a UDP socket bound to local `port`.
bool IsUdpSocketBoundTo(int descriptor, int port);

// Whether a datagram, stream data or the end of a stream waits to be read on `descriptor`.
bool IsReadable(int descriptor);

// Whether `descriptor` is a connected TCP socket whose far end is `server` (its port, and its
// address when the host is given as one).
bool IsStreamConnectedTo(int descriptor, const SipServerEndpoint& server);

// The descriptors of this process's TCP connections to any of `servers`; none when the system
// does not let a process list its own descriptors.
std::vector<int> FindStreamsConnectedTo(const std::vector<SipServerEndpoint>& servers);
