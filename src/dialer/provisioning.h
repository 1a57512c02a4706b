#pragma once

#include <QString>

// Values kept for placing calls are cut to this many characters.
inline constexpr int kCopiedValueMaxChars = 63;

// Text made safe to stand inside an XML attribute value: & < > " ' become entities.
QString EscapeXmlAttribute(const QString& value);

// The one-line provisioning document that tells the engine who registers where: the user name
// cut to 63 characters names the profile and the user's address; the whole user name is the
// account. Every value is escaped for XML.
QString BuildProvisioningDocument(const QString& domain, const QString& userName,
                                  const QString& password);
