#include "platform/rtc/nat_traversal.h"

void SetNatTraversal(linphone::Config& config, std::chrono::milliseconds keepAlivePeriod) {
    config.setInt("sip", "use_rport", 1);
    config.setInt("sip", "keepalive_period", static_cast<int>(keepAlivePeriod.count()));
    // The helper registers again with the address and port the registrar saw when they differ
    // from the Contact's.
    config.setInt("net", "enable_nat_helper", 1);
}
