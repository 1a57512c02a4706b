#pragma once

#include <linphone++/linphone.hh>
#include <string>

// The product token of every SIP request: providers tell their subscribers' dialers apart by it.
inline constexpr const char* kUserAgentProduct = "NorvexaSoftphone";

// The version part of the User-Agent: the dialer's version, then the engine's, as
// "1.0 liblinphone/5.1.65".
std::string UserAgentVersion(const std::string& dialerVersion, const std::string& engineVersion);

// Names the dialer and its engine in the User-Agent of every request the core sends.
void SetUserAgent(linphone::Core& core);
