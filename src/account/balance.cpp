/*
 * Builds the account service's balance URL and turns its answer into what the window shows. The
 * body is cut at its first NUL and decoded, and the credit and currency values are cut out between
 * their tags. Each HTTP outcome maps to a set of messages and an optional label.
 */
#include "account/balance.h"

#include <algorithm>

#include "account/url_encoding.h"

QString BalanceUrl(const WebEndpoint& accountService, const QString& user,
                   const QString& password) {
    return accountService.BaseUrl() + QStringLiteral("/customer/GetAccountInfo.aspx?pin=") +
           EncodeQueryValue(user) + QStringLiteral("&password=") + EncodeQueryValue(password);
}

QString BalanceAnswerText(const QByteArray& body) {
    const qsizetype nul = body.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? body : body.left(nul));
}

QString CutTaggedValue(const QString& text, const QString& openTag, const QString& closeTag) {
    const qsizetype open = text.indexOf(openTag, 0, Qt::CaseSensitive);
    const qsizetype close = text.indexOf(closeTag, 0, Qt::CaseSensitive);
    // Example: "<credit>12</credit>" gives open 0 and close 10, so start is 8, count is 10 - 0 - 8
    // = 2, and the result is "12". A missing open tag gives start 7.
    const qsizetype start = std::max<qsizetype>(open + openTag.size(), 0);
    const qsizetype count = std::max<qsizetype>(close - open - openTag.size(), 0);
    // A start past the end, possible only when the open tag is missing, yields an empty string.
    if (start > text.size()) {
        return QString();
    }
    return text.mid(start, count);
}

QString BalanceLabelText(const QString& credit, const QString& currency) {
    return QStringLiteral("Balance:") + credit + QLatin1Char(' ') + currency;
}

QString BalanceLabelForAnswer(const QByteArray& body) {
    const QString text = BalanceAnswerText(body);
    return BalanceLabelText(
        CutTaggedValue(text, QStringLiteral("<credit>"), QStringLiteral("</credit>")),
        CutTaggedValue(text, QStringLiteral("<currency>"), QStringLiteral("</currency>")));
}

BalanceOutcome BalanceOutcomeOf(const HttpGetResult& answer) {
    switch (answer.outcome) {
        case HttpGetResult::Outcome::Response:
            // A response produces no messages, only the label text.
            return {{}, BalanceLabelForAnswer(answer.body)};
        case HttpGetResult::Outcome::Exception:
            return {{QStringLiteral("Received Exception from OpenURL()"),
                     QStringLiteral("Error in OpenURL")},
                    std::nullopt};
        // No response falls through to a single message and leaves the label unchanged.
        case HttpGetResult::Outcome::NoResponse:
            break;
    }
    return {{QStringLiteral("Error in OpenURL")}, std::nullopt};
}
