#pragma once

// The descriptor of this process's UDP socket bound to local `port`, or -1 when there is none
// or the system does not let a process list its own descriptors.
int FindUdpSocketBoundTo(int port);

// The local port `descriptor` is bound to when it is a UDP socket; 0 otherwise.
int BoundUdpPort(int descriptor);

// Whether `descriptor` is a UDP socket bound to local `port`.
bool IsUdpSocketBoundTo(int descriptor, int port);

// Whether a datagram waits to be read on `descriptor`.
bool IsReadable(int descriptor);
