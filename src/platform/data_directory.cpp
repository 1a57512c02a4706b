#include "platform/data_directory.h"

#include <QStandardPaths>

#include "platform/ui/app_identity.h"

QString PerUserDataFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        return {};
    }
    return base + QLatin1Char('/') + AppIdentity::kSettingsOrganisation + QLatin1Char('/') +
           AppIdentity::kSettingsApplication;
}

DataDirectory OpenDataDirectory(const QString& folder) {
    // An empty folder would be the working directory: never a place for the user's files.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return DataDirectory::SessionOnly();
    }
    return DataDirectory(folder);
}
