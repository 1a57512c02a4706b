#include "platform/sound/sound_device_watch.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <chrono>

namespace {

// A card's nodes are made one after the other; the engine reads the cards once they are all
// there, not once for each node.
constexpr std::chrono::milliseconds kSettleTime{250};

class DeviceFolderWatch final : public SoundDeviceWatch {
  public:
    explicit DeviceFolderWatch(const QString& folder)
        : folder_(QDir::cleanPath(folder)), parent_(QFileInfo(folder_).absolutePath()) {
        settle_.setSingleShot(true);
        settle_.setInterval(kSettleTime);
        connect(&settle_, &QTimer::timeout, this, &SoundDeviceWatch::devicesChanged);
        connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
                &DeviceFolderWatch::OnDirectoryChanged);
        watcher_.addPath(parent_);
        folderPresent_ = WatchFolderIfPresent();
    }

  private:
    void OnDirectoryChanged(const QString& path) {
        if (path == folder_) {
            settle_.start();
            return;
        }
        // The parent changed: the folder may have come with the first card or gone with the last.
        const bool present = WatchFolderIfPresent();
        if (present != folderPresent_) {
            folderPresent_ = present;
            settle_.start();
        }
    }

    bool WatchFolderIfPresent() {
        if (!QFileInfo(folder_).isDir()) {
            return false;
        }
        if (!watcher_.directories().contains(folder_)) {
            watcher_.addPath(folder_);
        }
        return true;
    }

    QString folder_;
    QString parent_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    bool folderPresent_ = false;
};

}  // namespace

std::unique_ptr<SoundDeviceWatch> WatchSoundDeviceFolder(const QString& folder) {
    return std::make_unique<DeviceFolderWatch>(folder);
}
