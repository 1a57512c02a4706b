#include "platform/single_instance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstanceLock::SingleInstanceLock(const QString& name)
    : lock_(std::make_unique<QLockFile>(LockPath(name))) {
    // Never consider a lock stale by age: a copy that runs for days still holds it. QLockFile
    // takes over a lock whose owning process no longer exists.
    lock_->setStaleLockTime(0);
}

bool SingleInstanceLock::TryAcquire() {
    return lock_->tryLock(0);
}

QString SingleInstanceLock::LockPath(const QString& name) {
    return PerUserRuntimePath(name + QStringLiteral(".lock"));
}

QString PerUserRuntimePath(const QString& fileName) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return dir + QLatin1Char('/') + fileName;
}
