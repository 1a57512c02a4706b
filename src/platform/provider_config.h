#pragma once

#include <QString>
#include <optional>

// Where one of the provider's web sites lives: scheme, host and an optional port.
struct WebEndpoint {
    QString scheme;
    QString host;
    QString port;  // empty: the scheme's default port

    // "scheme://host[:port]", with no trailing slash. Inline: the behaviour builds its addresses
    // from it without linking the platform.
    QString BaseUrl() const {
        QString url = scheme + QStringLiteral("://") + host;
        if (!port.isEmpty()) {
            url += QLatin1Char(':') + port;
        }
        return url;
    }
};

// How SIP reaches the provider's servers. TLS checks the server's certificate.
enum class SipTransport { Udp, Tcp, Tls };

// Whether call media is encrypted with SRTP. Optional offers it and takes a call in clear when
// the far end will not; mandatory refuses such a call.
enum class MediaEncryption { Off, Optional, Mandatory };

// The names the build configuration uses ("udp", "tcp", "tls"; "off", "optional",
// "mandatory"); nothing for any other name.
std::optional<SipTransport> SipTransportNamed(const QString& name);
std::optional<MediaEncryption> MediaEncryptionNamed(const QString& name);

// The provider the dialer serves: its default SIP domain, how SIP and media reach it, and its
// four web endpoints.
// Built from the build configuration by DefaultProviderConfig(); tests pass their own.
struct ProviderConfig {
    QString sipDomain;
    WebEndpoint accountService;  // account web service (balance, call history, promotion)
    WebEndpoint homePage;        // provider's home page site
    WebEndpoint customerPortal;  // provider's customer portal
    WebEndpoint supportSite;     // maker's support site
    SipTransport sipTransport = SipTransport::Udp;
    MediaEncryption mediaEncryption = MediaEncryption::Off;
};

ProviderConfig DefaultProviderConfig();
