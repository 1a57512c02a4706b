/*
 * Classifies the step between two snapshots, checking reachability first, so that Lost and Back
 * take precedence over an address change.
 */
#include "platform/network/network_snapshot.h"

bool IsReachable(const NetworkSnapshot& snapshot) {
    return !snapshot.addresses.isEmpty() || snapshot.defaultRoute;
}

std::optional<NetworkChange> ChangeBetween(const NetworkSnapshot& before,
                                           const NetworkSnapshot& after) {
    const bool wasReachable = IsReachable(before);
    const bool isReachable = IsReachable(after);
    if (wasReachable && !isReachable) {
        return NetworkChange::Lost;
    }
    if (!wasReachable && isReachable) {
        return NetworkChange::Back;
    }
    // For example, a default route vanishing while addresses remain is AddressChanged.
    if (isReachable && before != after) {
        return NetworkChange::AddressChanged;
    }
    return std::nullopt;
}
