/*
 * Parses the provisioning XML with a streaming reader and hands each start element to ReadElement.
 * ReadElement fills one ProvisioningDocument in place and can reject the whole document. Once the
 * stream ends, the parse checks that the XML was well-formed and that the fields registration
 * needs are present. When no proxy was named, it falls back to the registrar.
 */
#include "platform/rtc/provisioning_document.h"

#include <QXmlStreamReader>

namespace {

bool IsUdpServer(const QXmlStreamAttributes& attributes) {
    const QString protocol = attributes.value("protocol").toString();
    // A server with no protocol attribute counts as UDP, and so does "udp" in any letter case.
    return protocol.isEmpty() || protocol.compare("UDP", Qt::CaseInsensitive) == 0;
}

// Takes the servers and the user from the elements; false when one of them cannot be used.
bool ReadElement(const QXmlStreamReader& reader, ProvisioningDocument& document) {
    const QXmlStreamAttributes attributes = reader.attributes();
    if (reader.name() == QLatin1String("provision")) {
        if (attributes.hasAttribute("expires")) {
            bool ok = false;
            document.expiresSeconds = attributes.value("expires").toInt(&ok);
            // An expires value that is not an integer, or is zero or negative, rejects the
            // document; without the attribute, the struct's default of 600 stays.
            return ok && document.expiresSeconds > 0;
        }
    } else if (reader.name() == QLatin1String("user")) {
        document.account = attributes.value("account").toString();
        document.displayName = attributes.value("name").toString();
        document.password = attributes.value("password").toString();
        document.userUri = attributes.value("uri").toString();
    } else if (reader.name() == QLatin1String("sipsrv")) {
        const QString role = attributes.value("role").toString();
        // Any role other than "registrar" binds the reference to proxyAddress, but it is written
        // only for "registrar" and "proxy", so other roles are skipped. A later element with the
        // same role overwrites an earlier address.
        QString& address =
            role == QLatin1String("registrar") ? document.registrarAddress : document.proxyAddress;
        if (role == QLatin1String("registrar") || role == QLatin1String("proxy")) {
            if (!IsUdpServer(attributes)) {
                return false;
            }
            address = attributes.value("addr").toString();
        }
    }
    return true;
}

}  // namespace

std::optional<ProvisioningDocument> ParseProvisioningDocument(const QString& xml) {
    QXmlStreamReader reader(xml);
    ProvisioningDocument document;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        // Only the first start element must be provision; elements nested under it with other
        // names pass through ReadElement untouched.
        if (!sawRoot && reader.name() != QLatin1String("provision")) {
            return std::nullopt;
        }
        sawRoot = true;
        if (!ReadElement(reader, document)) {
            return std::nullopt;
        }
    }
    // The reader stops at the first syntax error, so malformed XML shows up only here, through
    // hasError.
    if (reader.hasError() || !sawRoot || document.account.isEmpty() || document.userUri.isEmpty() ||
        document.registrarAddress.isEmpty()) {
        return std::nullopt;
    }
    if (document.proxyAddress.isEmpty()) {
        document.proxyAddress = document.registrarAddress;
    }
    return document;
}
