#include "platform/rtc/nat_traversal.h"

void KeepReachableThroughNat(linphone::Core& core, std::chrono::milliseconds keepAlivePeriod) {
    auto config = core.getConfig();
    config->setInt("sip", "use_rport", 1);
    // The helper re-registers with the address and port the registrar saw when they differ
    // from the Contact's.
    config->setInt("net", "enable_nat_helper", 1);
    // Read when the core starts, like the settings above.
    config->setInt("sip", "keepalive_period", static_cast<int>(keepAlivePeriod.count()));
    core.enableKeepAlive(true);
}
