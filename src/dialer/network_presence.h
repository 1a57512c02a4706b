#pragma once

#include "dialer/dialer_context.h"
#include "platform/network/network_watch.h"

// The dialer's answer to the machine's network and sleep: with the network gone it says so and
// places no call; when the network is back, the addresses change or the machine wakes up, the
// engine opens its transports anew and registers again at once.
class NetworkPresence {
  public:
    explicit NetworkPresence(DialerContext context);
    ~NetworkPresence();
    NetworkPresence(const NetworkPresence&) = delete;
    NetworkPresence& operator=(const NetworkPresence&) = delete;

    // Starts listening to the watches, once the engine runs.
    void Start();
    void HandleNetworkChange(NetworkChange change);
    void HandleResume();

  private:
    DialerContext context_;
};

// What the status line says while the network is gone.
inline constexpr const char* kNoNetworkStatus = "No network...";
