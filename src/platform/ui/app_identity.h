/*
 * Fixed texts the dialer shows or registers under: captions, window title, settings names, and the
 * file names of its single-instance lock and call-link socket.
 */
#pragma once

#include <QString>

// Names the dialer shows or registers itself under.
namespace AppIdentity {
inline const QString kMessageCaption = QStringLiteral("NorvexaSoftphone");
inline const QString kEngineErrorCaption = QStringLiteral("VIVEd Error");
inline const QString kWindowTitle = QStringLiteral("Norvexa Softphone");
inline const QString kSettingsOrganisation = QStringLiteral("Tavro");
inline const QString kSettingsApplication = QStringLiteral("SoftPhone");
inline const QString kSingleInstanceName = QStringLiteral("MyApp-SingleInstance");
// A running copy and a later start must agree on this name to reach each other.
inline const QString kCallLinkSocketName = QStringLiteral("norvexa-softphone-links.socket");
inline const QString kExecutableName = QStringLiteral("norvexa-softphone");
}  // namespace AppIdentity
