#include "dialer/call_link_rules.h"

#include <QByteArray>

#include "dialer/dial_rules.h"

namespace {

enum class LinkKind { SipAddress, TelephoneNumber, Unknown };

// A URI scheme: a letter, then letters, digits, "+", "-" or ".".
bool IsScheme(const QString& text) {
    if (text.isEmpty() || !text[0].isLetter() || text[0].unicode() > 0x7F) {
        return false;
    }
    for (const QChar c : text) {
        const bool ascii = c.unicode() <= 0x7F;
        if (!ascii || !(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
                        c == QLatin1Char('.'))) {
            return false;
        }
    }
    return true;
}

struct SplitLink {
    LinkKind kind = LinkKind::Unknown;
    QString rest;  // the link after its scheme
};

SplitLink SplitScheme(const QString& link) {
    const qsizetype colon = link.indexOf(QLatin1Char(':'));
    const QString scheme = colon > 0 ? link.left(colon) : QString();
    if (!IsScheme(scheme)) {
        // No scheme: a bare number, or a bare SIP address whose host may carry a port.
        const bool address = link.contains(QLatin1Char('@'));
        return {address ? LinkKind::SipAddress : LinkKind::TelephoneNumber, link};
    }
    QString rest = link.mid(colon + 1);
    // Some pages write "sip://"; the slashes belong to no part of the address.
    if (rest.startsWith(QStringLiteral("//"))) {
        rest.remove(0, 2);
    }
    const QString lower = scheme.toLower();
    if (lower == QStringLiteral("sip") || lower == QStringLiteral("sips")) {
        return {LinkKind::SipAddress, rest};
    }
    if (lower == QStringLiteral("tel")) {
        return {LinkKind::TelephoneNumber, rest};
    }
    return {};
}

QString BeforeAny(const QString& text, const QString& stops) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (stops.contains(text[i])) {
            return text.left(i);
        }
    }
    return text;
}

QString PercentDecoded(const QString& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

bool IsVisualSeparator(QChar c) {
    return c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('(') ||
           c == QLatin1Char(')') || c.isSpace();
}

bool IsDialDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('*') ||
           c == QLatin1Char('#');
}

// A leading "+", then digits, "*" and "#" (at least one digit), once the separators are gone.
std::optional<QString> TelephoneNumber(const QString& text) {
    QString number;
    for (const QChar c : text) {
        if (!IsVisualSeparator(c)) {
            number += c;
        }
    }
    const qsizetype start = number.startsWith(QLatin1Char('+')) ? 1 : 0;
    bool hasDigit = false;
    for (qsizetype i = start; i < number.size(); ++i) {
        if (!IsDialDigit(number[i])) {
            return std::nullopt;
        }
        hasDigit = hasDigit || number[i].isDigit();
    }
    if (!hasDigit) {
        return std::nullopt;
    }
    return number;
}

// A user name a subscriber can be called by: letters, digits and the marks a SIP user part
// carries unescaped. Blanks and control or formatting characters are not part of any.
bool IsUserName(const QString& name) {
    static const QString kMarks = QStringLiteral("-_.!~*'+");
    if (name.isEmpty()) {
        return false;
    }
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && !kMarks.contains(c)) {
            return false;
        }
    }
    return true;
}

std::optional<QString> NumberOfSipAddress(const QString& address) {
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0) {
        // A host and no user: only a telephone number standing in for the host is dialled.
        return TelephoneNumber(PercentDecoded(BeforeAny(address, QStringLiteral(";?:"))));
    }
    // The user part ends at its password and at the parameters of a telephone number in it.
    const QString user = PercentDecoded(BeforeAny(address.left(at), QStringLiteral(":;")));
    if (const auto number = TelephoneNumber(user)) {
        return number;
    }
    return IsUserName(user) ? std::optional<QString>(user) : std::nullopt;
}

}  // namespace

std::optional<QString> NumberOfCallLink(const QString& link) {
    const SplitLink split = SplitScheme(link.trimmed());
    std::optional<QString> number;
    switch (split.kind) {
        case LinkKind::SipAddress:
            number = NumberOfSipAddress(split.rest);
            break;
        case LinkKind::TelephoneNumber:
            // Parameters (an extension, a phone context) are nothing the provider dials.
            number = TelephoneNumber(PercentDecoded(BeforeAny(split.rest, QStringLiteral(";"))));
            break;
        case LinkKind::Unknown:
            break;
    }
    if (number && number->size() > kDialStringMaxChars) {
        return std::nullopt;
    }
    return number;
}

bool SettingSaysYes(const QString& value) {
    const QString word = value.trimmed().toLower();
    return word == QStringLiteral("y") || word == QStringLiteral("yes") ||
           word == QStringLiteral("true") || word == QStringLiteral("1");
}
