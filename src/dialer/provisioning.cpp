/*
 * Builds the XML provisioning document that the engine's profile is created from. Every
 * user-supplied value is escaped, so quotes, ampersands and angle brackets cannot break out of the
 * attribute values.
 */
#include "dialer/provisioning.h"

QString EscapeXmlAttribute(const QString& value) {
    QString escaped;
    // Reserves the input size, since entities only make the result longer.
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
            case '&':
                escaped += QStringLiteral("&amp;");
                break;
            case '<':
                escaped += QStringLiteral("&lt;");
                break;
            case '>':
                escaped += QStringLiteral("&gt;");
                break;
            case '"':
                escaped += QStringLiteral("&quot;");
                break;
            case '\'':
                escaped += QStringLiteral("&apos;");
                break;
            // Everything else, including non-ASCII text, is copied unchanged.
            default:
                escaped += c;
        }
    }
    return escaped;
}

QString BuildProvisioningDocument(const QString& domain, const QString& userName,
                                  const QString& password) {
    const QString account = EscapeXmlAttribute(userName);
    // The name is cut to 63 characters before escaping, so no entity is split. An 80-character
    // user name gives a 63-character name and the full 80 characters as the account.
    const QString name = EscapeXmlAttribute(userName.left(kCopiedValueMaxChars));
    const QString secret = EscapeXmlAttribute(password);
    const QString host = EscapeXmlAttribute(domain);
    // %1 and %4 each appear three times. QString::arg with several strings replaces each numbered
    // marker wherever it appears, and in a single pass, so a % sign inside a value is not read as
    // a marker.
    return QStringLiteral(
               "<provision key=\"7c1e9b42-0d6a-4f38-b5e7-2a9c41d8f630\" name=\"%1\" "
               "expires=\"600\"><user account=\"%2\" name=\"%1\" password=\"%3\" "
               "uri=\"%1@%4\" /><sipsrv addr=\"%4\" protocol=\"UDP\" auth=\"digest\" "
               "role=\"proxy\"><session party=\"first\" type=\"pc2pc\" /><session "
               "party=\"first\" type=\"pc2ph\" /><session party=\"first\" type=\"im\" "
               "/></sipsrv><sipsrv addr=\"%4\" protocol=\"UDP\" auth=\"digest\" "
               "role=\"registrar\" /></provision>")
        .arg(name, account, secret, host);
}
