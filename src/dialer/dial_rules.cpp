/*
 * Stateless text rules for dialling: the tone preview's digit slots, a SIP user part taken out and
 * made readable, a dial string escaped into a callee URI, and the duration text. The unnamed
 * namespace serves them: LeadingNumber feeds the preview, PercentDecoded and HexValue serve
 * ReadableSipUser, and AllowedInUserPart decides what EscapeSipUserPart keeps.
 */
#include "dialer/dial_rules.h"

#include <QByteArray>
#include <limits>

namespace {

// strtoll's reading of the leading number: blanks, an optional sign, digits; saturating.
qint64 LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        const int digit = text[i].unicode() - '0';
        if (!negative) {
            // Saturation is tested before multiplying: above (kMax - digit) / 10, value * 10 +
            // digit would pass kMax, so it sticks at kMax; the negative branch mirrors this toward
            // kMin.
            value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
        } else {
            value = value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
        }
    }
    return value;
}

bool AllowedInUserPart(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    static const QByteArray kMarksAndUserUnreserved = "-_.!~*'()&=+$,;?/";
    return kMarksAndUserUnreserved.contains(c);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // Setting bit 0x20 folds 'A'..'F' onto 'a'..'f', so one range test covers both cases; any
    // other byte gives -1.
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// "%" and two hex digits become the byte they name; any other "%" stays as it is.
QByteArray PercentDecoded(const QByteArray& text) {
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A "%" needs two hex digits after it: "%4" at the end, "%G1" or "%1G" leave high or low
        // at -1, and the "%" is copied as a plain byte.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

}  // namespace

QList<int> DialPreviewSlots(const QString& text, int maxSlots) {
    // Example: "  5" gives three slots, filled from the right as [0, 0, 5]; "123" with maxSlots 2
    // gives [2, 3], the higher digit dropped.
    const qsizetype length = std::min<qsizetype>(text.size(), maxSlots);
    QList<int> digits(length, 0);
    qint64 value = LeadingNumber(text);
    for (qsizetype k = length - 1; k >= 0; --k) {
        digits[k] = static_cast<int>(value % 10);
        value /= 10;
    }
    return digits;
}

QString SipUserPart(const QString& uri) {
    const qsizetype colon = uri.indexOf(QLatin1Char(':'));
    const qsizetype at = uri.indexOf(QLatin1Char('@'));
    // Example: "sip:alice@host" gives colon 3, at 9 and length 5, so "alice". With no "@", at is
    // -1 and the length is negative; with no ":", colon is -1 and the text before the "@" is
    // taken.
    const qsizetype length = at - colon - 1;
    return length < 0 ? QString() : uri.mid(colon + 1, length);
}

QString ReadableSipUser(const QString& userPart) {
    const QString decoded = QString::fromUtf8(PercentDecoded(userPart.toUtf8()));
    QString readable;
    for (const char32_t c : decoded.toUcs4()) {
        switch (QChar::category(c)) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                break;
            default:
                readable += QString::fromUcs4(&c, 1);
        }
    }
    return readable;
}

QString EscapeSipUserPart(const QString& dialString) {
    QString escaped;
    for (const char c : dialString.toUtf8()) {
        if (AllowedInUserPart(c)) {
            escaped += QLatin1Char(c);
        } else {
            // Example: "#" (0x23) becomes "%23" and a blank "%20"; toUpper only raises the hex
            // letters.
            escaped += QStringLiteral("%%1")
                           .arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'))
                           .toUpper();
        }
    }
    return escaped;
}

QString CalleeUri(const QString& dialString, const QString& domain) {
    return QStringLiteral("sip:") + EscapeSipUserPart(dialString) + QLatin1Char('@') + domain;
}

QString DurationText(int seconds) {
    // Example: 3725 seconds gives "Duration 01:02:05"; width 2 is a minimum, so 360000 seconds
    // shows hours as 100.
    return QStringLiteral("Duration %1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
