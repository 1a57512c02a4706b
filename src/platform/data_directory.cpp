#include "platform/data_directory.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/ui/app_identity.h"

QString PerUserDataDirectory() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dir = base + QLatin1Char('/') + AppIdentity::kSettingsOrganisation +
                        QLatin1Char('/') + AppIdentity::kSettingsApplication;
    return QDir().mkpath(dir) ? dir : QString();
}
