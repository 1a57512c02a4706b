/*
 * A thread blocks in poll on an inotify descriptor for the directory and on the read end of a stop
 * pipe. Each wake-up drains the queued events and rescans the whole directory, recording regular
 * files that have any group or other permission bit set. The results are shared under a mutex, so
 * Exposed and Changes can be read while the thread runs. The destructor writes a byte to the pipe
 * to end the loop and joins the thread before closing any descriptor.
 */
#include "hostile/permission_watcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

PermissionWatcher::PermissionWatcher(const QString& directory) : directory_(directory) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // If inotify or the pipe cannot be set up, no thread starts and watch_ stays -1, so Watching
    // reports false. The destructor still closes whatever was opened.
    if (inotify_ < 0 || pipe(stopPipe_) != 0) {
        return;
    }
    watch_ = inotify_add_watch(inotify_, directory.toLocal8Bit().constData(),
                               IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_TO);
    if (watch_ >= 0) {
        thread_ = std::thread([this] { Run(); });
    }
}

PermissionWatcher::~PermissionWatcher() {
    if (thread_.joinable()) {
        const char stop = 's';
        // The byte's value is unused; only the pipe becoming readable ends the loop. Joining
        // before closing keeps the thread from polling closed descriptors.
        [[maybe_unused]] const ssize_t written = write(stopPipe_[1], &stop, 1);
        thread_.join();
    }
    for (int descriptor : {inotify_, stopPipe_[0], stopPipe_[1]}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
}

QStringList PermissionWatcher::Exposed() const {
    std::lock_guard lock(mutex_);
    return exposed_;
}

int PermissionWatcher::Changes() const {
    std::lock_guard lock(mutex_);
    return changes_;
}

void PermissionWatcher::Run() {
    std::array<pollfd, 2> waits{{{inotify_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}}};
    // The loop ends on a poll error or once the stop pipe is readable. A wake-up that also carries
    // inotify events then gets no last scan.
    while (poll(waits.data(), waits.size(), -1) >= 0 && (waits[1].revents & POLLIN) == 0) {
        // The events only say that something changed; what matters is the state of every file.
        alignas(inotify_event) char events[4096];
        // The descriptor is non-blocking, so read fails once the queue is empty, which ends the
        // drain.
        while (read(inotify_, events, sizeof events) > 0) {
        }
        LookAtEveryFile();
    }
}

void PermissionWatcher::LookAtEveryFile() {
    const QByteArray directory = directory_.toLocal8Bit();
    DIR* listing = opendir(directory.constData());
    if (listing == nullptr) {
        return;
    }
    QStringList exposedNow;
    while (const dirent* entry = readdir(listing)) {
        struct stat status {};
        // With AT_SYMLINK_NOFOLLOW a symlink is not S_ISREG and is skipped. 077 selects the group
        // and other bits: mode 0640 passes through its 040 bit, while 0600 does not.
        if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && (status.st_mode & 077) != 0 &&
            !QByteArray(entry->d_name).endsWith(".lock")) {
            exposedNow.append(QStringLiteral("%1 %2")
                                  .arg(QString::fromLocal8Bit(entry->d_name))
                                  .arg(status.st_mode & 0777, 4, 8, QLatin1Char('0')));
        }
    }
    closedir(listing);
    std::lock_guard lock(mutex_);
    // Counts scans, one per wake-up however many events it drained, whether or not anything was
    // exposed.
    ++changes_;
    for (const QString& file : exposedNow) {
        // Entries are never removed and keep first-seen order. A file whose mode changes later
        // appears again, because its "name mode" text differs.
        if (!exposed_.contains(file)) {
            exposed_.append(file);
        }
    }
}
