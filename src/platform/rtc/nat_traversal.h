#pragma once

#include <chrono>
#include <linphone++/linphone.hh>

// Keeps a registration reachable from behind a NAT: a keep-alive towards the registrar every
// `keepAlivePeriod` over UDP so the NAT keeps its mapping open, rport in every Via so answers
// come back to the port the NAT chose, and the Contact corrected from the received and rport
// the registrar reports, so calls reach the dialer at its public address. Set on the
// configuration the core is created with: the core reads these settings as it is made.
void SetNatTraversal(linphone::Config& config, std::chrono::milliseconds keepAlivePeriod);
