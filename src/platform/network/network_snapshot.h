#pragma once

#include <QStringList>
#include <optional>

#include "platform/network/network_watch.h"

// What the machine offers the engine at one moment: its IPv4 addresses on interfaces that are up
// (loopback left out) and whether an IPv4 default route exists. The engine speaks IPv4 only, so
// IPv6 addresses (whose temporary ones change daily) do not count.
struct NetworkSnapshot {
    QStringList addresses;  // sorted
    bool defaultRoute = false;

    friend bool operator==(const NetworkSnapshot&, const NetworkSnapshot&) = default;
};

// A network is reachable with an address of its own or a default route (a machine whose only
// way out is a route through loopback still reaches a registrar there).
bool IsReachable(const NetworkSnapshot& snapshot);

// How `after` differs from `before` for a registration; nothing when it does not matter.
std::optional<NetworkChange> ChangeBetween(const NetworkSnapshot& before,
                                           const NetworkSnapshot& after);
