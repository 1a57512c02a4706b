#pragma once

#include <QString>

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

// The provider the dialer serves: its default SIP domain and its four web endpoints.
// Built from the build configuration by DefaultProviderConfig(); tests pass their own.
struct ProviderConfig {
    QString sipDomain;
    WebEndpoint accountService;  // account web service (balance, call history, promotion)
    WebEndpoint homePage;        // provider's home page site
    WebEndpoint customerPortal;  // provider's customer portal
    WebEndpoint supportSite;     // maker's support site
};

ProviderConfig DefaultProviderConfig();
