#pragma once

#include <QString>
#include <optional>

#include "platform/provider_config.h"

// What a provisioning document tells the engine about the user and the provider's servers.
struct ProvisioningDocument {
    QString account;      // the user's account, the digest user name
    QString displayName;  // the user's name
    QString password;
    QString userUri;           // "name@domain", without a scheme
    QString proxyAddress;      // "host" or "host:port"; calls go through it
    QString registrarAddress;  // "host" or "host:port"; registrations go to it
    int expiresSeconds = 600;  // how long a registration lasts before it is refreshed
    // How the servers are reached: the engine's transport, whatever the document names.
    SipTransport transport = SipTransport::Udp;
};

// Reads a provisioning document such as
//   <provision key=".." name="N" expires="600"><user account="U" name="N" password="P"
//   uri="N@D"/><sipsrv addr="D" protocol="UDP" auth="digest" role="proxy">..</sipsrv>
//   <sipsrv addr="D" protocol="UDP" auth="digest" role="registrar"/></provision>
// with a real XML parser (attribute values are unescaped). Nothing when the text is not
// well-formed XML or lacks what registration needs: a user with an account and a uri, and a
// registrar reached over UDP. Without a proxy, calls go through the registrar.
std::optional<ProvisioningDocument> ParseProvisioningDocument(const QString& xml);
