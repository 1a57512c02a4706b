#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/http/http_client.h"
#include "platform/provider_config.h"

// The account web service's answer is read once, into a buffer of this many bytes.
inline constexpr qsizetype kBalanceAnswerMaxBytes = 10000;

// The account service's balance address for these credentials, each value percent-encoded.
QString BalanceUrl(const WebEndpoint& accountService, const QString& user, const QString& password);

// The answer as text: the bytes up to the first zero byte, decoded as UTF-8.
QString BalanceAnswerText(const QByteArray& body);

// The text between the first `openTag` and the first `closeTag`, by the dialer's long-standing
// rule: start = open + length of openTag, count = close - start, each clamped at 0, where a
// missing tag has position -1 and tags compare case-sensitively. So with only the closing tag
// present, the value runs from position (length of openTag - 1) up to the closing tag.
QString CutTaggedValue(const QString& text, const QString& openTag, const QString& closeTag);

// "Balance:" + credit + " " + currency, as the balance label shows it.
QString BalanceLabelText(const QString& credit, const QString& currency);

// The balance label's text for one answer of the account service.
QString BalanceLabelForAnswer(const QByteArray& body);

// What the window does after a balance query: show each message in turn, then, if present,
// set the balance label to `balanceText`.
struct BalanceOutcome {
    QStringList messages;
    std::optional<QString> balanceText;
};

// What the window must show for the answer of the account service to a balance query.
BalanceOutcome BalanceOutcomeOf(const HttpGetResult& answer);
