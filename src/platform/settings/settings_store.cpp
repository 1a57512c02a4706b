#include "platform/settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>
#include <chrono>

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

// QSettings keeps writers of the file apart with a lock file beside it, in which the writer puts
// its process id once it has made it. A writer killed between the two leaves an empty lock, which
// Qt takes for stale only once it is 30 s old: until then every write, the login's among them,
// waits. A living writer fills its lock at once, so an empty lock this old has no owner left.
constexpr std::chrono::milliseconds kOwnerlessLockAge{1000};

// Removes the lock at `lockPath` when it names no owner, by taking it as stale and letting it go.
void RemoveOwnerlessLock(const QString& lockPath) {
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!QFileInfo::exists(lockPath) || lock.getLockInfo(&pid, &host, &application)) {
        return;
    }
    lock.setStaleLockTime(kOwnerlessLockAge);
    if (lock.tryLock(2 * kOwnerlessLockAge)) {
        lock.unlock();
    }
}

// Qt removes a dead writer's lock under a second lock beside it (".rmlock"), and that one, if
// stale itself, under a third: a writer killed in the middle of any of these leaves that lock
// empty, and until it is 30 s old every lock above it stays too. Deepest first, so that each
// removal frees the one above.
void RemoveOwnerlessLocks(const QString& lockPath) {
    constexpr int kDeepestRemovalLock = 4;
    QStringList chain{lockPath};
    while (chain.size() <= kDeepestRemovalLock &&
           QFileInfo::exists(chain.last() + QStringLiteral(".rmlock"))) {
        chain.append(chain.last() + QStringLiteral(".rmlock"));
    }
    for (auto lock = chain.crbegin(); lock != chain.crend(); ++lock) {
        RemoveOwnerlessLock(*lock);
    }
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
    RemoveOwnerlessLocks(path_ + QStringLiteral(".lock"));
    QSettings settings(path_, QSettings::IniFormat);
    for (const auto& [name, value] : values) {
        settings.setValue(name, value);
    }
    settings.sync();
    const bool stored = settings.status() == QSettings::NoError;
    // QSettings replaces the file on sync; keep the replacement private too.
    return QFile::setPermissions(path_, kOwnerOnly) && stored;
}
