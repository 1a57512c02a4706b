/*
 * Builds the User-Agent from the fixed product token and the joined dialer and engine versions.
 */
#include "platform/rtc/user_agent.h"

std::string UserAgentVersion(const std::string& dialerVersion, const std::string& engineVersion) {
    return dialerVersion + " liblinphone/" + engineVersion;
}

void SetUserAgent(linphone::Core& core) {
    core.setUserAgent(kUserAgentProduct, UserAgentVersion(NORVEXA_VERSION, core.getVersion()));
}
