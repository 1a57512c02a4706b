#pragma once

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// Where the dialer keeps its own files (call logs, phone book): a folder on disk, or, when no
// folder could be made, the memory of this run alone. Files kept in memory are shared by every
// copy of the same DataDirectory and are gone when the dialer closes; nothing is then written
// anywhere the user did not choose, least of all the working directory.
class DataDirectory {
  public:
    // Files in `folder`, created when the first file is written.
    explicit DataDirectory(QString folder) : folder_(std::move(folder)) {}
    // Files kept in memory until the dialer closes.
    static DataDirectory SessionOnly() {
        DataDirectory directory;
        directory.sessionFiles_ = std::make_shared<QHash<QString, QByteArray>>();
        return directory;
    }

    bool IsSessionOnly() const { return sessionFiles_ != nullptr; }
    // The folder on disk; empty when the files are kept in memory.
    const QString& Folder() const { return folder_; }
    // The path of the file `name` on disk; empty when the files are kept in memory.
    QString FilePath(const QString& name) const {
        return IsSessionOnly() ? QString() : QDir(folder_).filePath(name);
    }

    // A file kept in memory: its contents, or nothing when it was never written.
    std::optional<QByteArray> SessionFile(const QString& name) const {
        if (!IsSessionOnly() || !sessionFiles_->contains(name)) {
            return std::nullopt;
        }
        return sessionFiles_->value(name);
    }
    void KeepSessionFile(const QString& name, QByteArray contents) const {
        if (IsSessionOnly()) {
            sessionFiles_->insert(name, std::move(contents));
        }
    }

  private:
    DataDirectory() = default;

    QString folder_;
    std::shared_ptr<QHash<QString, QByteArray>> sessionFiles_;
};

// The per-user folder of the dialer's own files (call logs, phone book, engine state), by the
// desktop's rules for where applications keep their data; empty when the desktop names none.
QString PerUserDataFolder();

// The folder, created when missing; when it cannot be made, files kept in memory for the run.
DataDirectory OpenDataDirectory(const QString& folder);
