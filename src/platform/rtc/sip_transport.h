#pragma once

#include <linphone++/linphone.hh>

#include "platform/rtc/linphone_platform.h"

// Where the system keeps the certificate authorities it trusts (Debian's ca-certificates).
inline constexpr const char* kSystemTrustStore = "/etc/ssl/certs/ca-certificates.crt";

// Opens the one SIP transport the provider is reached by: UDP on a port the system chooses,
// TCP or TLS connecting out only. No other transport is open, so nothing falls back to a weaker
// one. Over TLS the server's
// certificate must chain to the trusted certificates and name the server.
void OpenSipTransport(linphone::Core& core, const EngineOptions& options);

// Asks for SRTP on every call, or for none. Mandatory SRTP refuses a call the far end will not
// encrypt rather than sending its media in clear.
void EncryptMedia(linphone::Core& core, MediaEncryption encryption);

// The value of a SIP address's transport parameter for `transport`: "udp", "tcp" or "tls".
const char* TransportParameter(SipTransport transport);
