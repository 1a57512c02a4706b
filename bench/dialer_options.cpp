#include "dialer_options.h"

QStringList DialerArguments(const DialerOptions& options) {
    return {options.provider, options.user, options.password, options.accountService.BaseUrl()};
}

std::optional<DialerOptions> ParseDialerArguments(const QStringList& arguments) {
    if (arguments.size() != 4) {
        return std::nullopt;
    }
    const QStringList service = arguments[3].split(QStringLiteral("://"));
    const QStringList hostAndPort = service.value(1).split(':');
    if (service.size() != 2 || hostAndPort.size() != 2) {
        return std::nullopt;
    }
    return DialerOptions{arguments[0], arguments[1], arguments[2],
                         WebEndpoint{service[0], hostAndPort[0], hostAndPort[1]}};
}
