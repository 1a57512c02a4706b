#include "platform/settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "platform/ui/app_identity.h"

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString DefaultSettingsPath() {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                       AppIdentity::kSettingsOrganisation, AppIdentity::kSettingsApplication);
    return settings.fileName();
}

// Creates the file empty and private before QSettings first writes into it, so the password
// is never readable by others, not even for a moment.
bool EnsurePrivateFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Created private: a file made with the usual permissions and restricted afterwards
        // could be opened by another user in between, and read once the password is in it.
        if (!file.open(QIODevice::WriteOnly, kOwnerOnly)) {
            return false;
        }
        file.close();
    }
    return QFile::setPermissions(path, kOwnerOnly);
}

}  // namespace

QSettingsStore::QSettingsStore() : path_(DefaultSettingsPath()) {}

QSettingsStore::QSettingsStore(const QString& iniPath) : path_(iniPath) {}

QString QSettingsStore::Value(const QString& name) const {
    QSettings settings(path_, QSettings::IniFormat);
    const QVariant value = settings.value(name);
    // A hand-written INI line with an unquoted comma reads back as a list of texts.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1Char(','));
    }
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool QSettingsStore::SetValue(const QString& name, const QString& value) {
    return SetValues({{name, value}});
}

bool QSettingsStore::SetValues(const SettingsValues& values) {
    if (!EnsurePrivateFile(path_)) {
        return false;
    }
    QSettings settings(path_, QSettings::IniFormat);
    for (const auto& [name, value] : values) {
        settings.setValue(name, value);
    }
    settings.sync();
    const bool stored = settings.status() == QSettings::NoError;
    // QSettings replaces the file on sync; keep the replacement private too.
    return QFile::setPermissions(path_, kOwnerOnly) && stored;
}
