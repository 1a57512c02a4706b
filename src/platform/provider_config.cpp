#include "platform/provider_config.h"

#include "provider_config_defaults.h"

ProviderConfig DefaultProviderConfig() {
    return ProviderConfig{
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
}
