#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// A per-user marker that one copy of the dialer runs. The lock lives in the user's runtime
// directory and is held until the process ends; a lock left by a crashed copy is taken over.
class SingleInstanceLock {
  public:
    explicit SingleInstanceLock(const QString& name);

    // True when this process now holds the lock; false when another running copy holds it,
    // or the lock could not be taken at all (treated as another copy).
    bool TryAcquire();

    static QString LockPath(const QString& name);

  private:
    std::unique_ptr<QLockFile> lock_;
};

// A file of this user's alone: in the user's runtime directory, where the system gives one.
QString PerUserRuntimePath(const QString& fileName);
