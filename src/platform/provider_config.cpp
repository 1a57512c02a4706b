/*
 * Maps the build configuration's names to the provider's settings. Two lookups turn transport and
 * encryption names into enum values, and DefaultProviderConfig fills a ProviderConfig from the
 * build macros, using those lookups for the two names.
 */
#include "platform/provider_config.h"

#include "provider_config_defaults.h"

std::optional<SipTransport> SipTransportNamed(const QString& name) {
    // Matching is exact and case-sensitive, so "UDP" yields nothing.
    if (name == QLatin1String("udp")) {
        return SipTransport::Udp;
    }
    if (name == QLatin1String("tcp")) {
        return SipTransport::Tcp;
    }
    if (name == QLatin1String("tls")) {
        return SipTransport::Tls;
    }
    return std::nullopt;
}

std::optional<MediaEncryption> MediaEncryptionNamed(const QString& name) {
    if (name == QLatin1String("off")) {
        return MediaEncryption::Off;
    }
    if (name == QLatin1String("optional")) {
        return MediaEncryption::Optional;
    }
    if (name == QLatin1String("mandatory")) {
        return MediaEncryption::Mandatory;
    }
    return std::nullopt;
}

ProviderConfig DefaultProviderConfig() {
    // The initializer follows ProviderConfig's member order: domain, account service, home page,
    // portal, support site.
    ProviderConfig provider{
        QStringLiteral(NORVEXA_SIP_DOMAIN),
        {QStringLiteral(NORVEXA_ACCOUNT_SCHEME), QStringLiteral(NORVEXA_ACCOUNT_HOST),
         QStringLiteral(NORVEXA_ACCOUNT_PORT)},
        {QStringLiteral(NORVEXA_HOME_SCHEME), QStringLiteral(NORVEXA_HOME_HOST),
         QStringLiteral(NORVEXA_HOME_PORT)},
        {QStringLiteral(NORVEXA_PORTAL_SCHEME), QStringLiteral(NORVEXA_PORTAL_HOST),
         QStringLiteral(NORVEXA_PORTAL_PORT)},
        {QStringLiteral(NORVEXA_SUPPORT_SCHEME), QStringLiteral(NORVEXA_SUPPORT_HOST),
         QStringLiteral(NORVEXA_SUPPORT_PORT)},
    };
    // The build configuration accepts only names these know.
    provider.sipTransport =
        SipTransportNamed(QStringLiteral(NORVEXA_SIP_TRANSPORT)).value_or(SipTransport::Udp);
    // As with the transport above, an unknown name falls back to the member's own default, here
    // Off.
    provider.mediaEncryption = MediaEncryptionNamed(QStringLiteral(NORVEXA_MEDIA_ENCRYPTION))
                                   .value_or(MediaEncryption::Off);
    return provider;
}
