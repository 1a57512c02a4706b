#pragma once

#include <functional>

// What changed in the machine's network, as far as a registration cares.
enum class NetworkChange {
    Lost,            // no usable address or route is left
    Back,            // a usable address or route is there again
    AddressChanged,  // still reachable, but from other addresses than before
};

// Watches whether the machine can reach a network and from which addresses. Changes are
// reported on the thread that created the watch, one at a time.
class INetworkWatch {
  public:
    virtual ~INetworkWatch() = default;
    virtual bool Reachable() const = 0;
    // `onChange` hears every change from now on; an empty function stops the reports.
    virtual void Watch(std::function<void(NetworkChange)> onChange) = 0;
};

// Watches the machine going to sleep and waking up again.
class ISleepWatch {
  public:
    virtual ~ISleepWatch() = default;
    // `onResume` hears every wake-up from now on; an empty function stops the reports.
    virtual void Watch(std::function<void()> onResume) = 0;
};
