#pragma once

#include <QString>
#include <QStringList>
#include <mutex>
#include <thread>

// Watches a directory from a thread of its own and notes every moment a file in it could be
// opened by another user: a file created, written, renamed into place or changed in mode is
// looked at at once. What it notes can be read at any time.
class PermissionWatcher {
  public:
    explicit PermissionWatcher(const QString& directory);
    ~PermissionWatcher();
    PermissionWatcher(const PermissionWatcher&) = delete;
    PermissionWatcher& operator=(const PermissionWatcher&) = delete;

    bool Watching() const { return watch_ >= 0; }
    // "name mode" of each file seen with permissions for its group or others, once each. Lock
    // files (".lock") are left out: they hold no data.
    QStringList Exposed() const;
    // How many times the directory changed while watched.
    int Changes() const;

  private:
    void Run();
    void LookAtEveryFile();

    QString directory_;
    int inotify_ = -1;
    int watch_ = -1;
    int stopPipe_[2] = {-1, -1};
    mutable std::mutex mutex_;
    QStringList exposed_;
    int changes_ = 0;
    std::thread thread_;
};
