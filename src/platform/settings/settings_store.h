#pragma once

#include <QList>
#include <QString>
#include <utility>

using SettingsValues = QList<std::pair<QString, QString>>;

// The per-user store of named string values (the saved login).
class ISettingsStore {
  public:
    virtual ~ISettingsStore() = default;
    // The stored text, or an empty text when the value is missing or not a text.
    virtual QString Value(const QString& name) const = 0;
    // Returns false when the value could not be stored.
    virtual bool SetValue(const QString& name, const QString& value) = 0;
    // Stores the values in order, in one write where the store can; false when any could not be
    // stored.
    virtual bool SetValues(const SettingsValues& values) {
        bool stored = true;
        for (const auto& [name, value] : values) {
            stored = SetValue(name, value) && stored;
        }
        return stored;
    }
};

// QSettings with organisation "Tavro" and application "SoftPhone"; on Linux the INI file
// ~/.config/Tavro/SoftPhone.ini, kept readable by its owner only since it may hold a password.
class QSettingsStore : public ISettingsStore {
  public:
    QSettingsStore();
    // A store on an explicit INI file (tests).
    explicit QSettingsStore(const QString& iniPath);

    QString Value(const QString& name) const override;
    bool SetValue(const QString& name, const QString& value) override;
    // One rewrite of the file for all of them.
    bool SetValues(const SettingsValues& values) override;

    QString FilePath() const { return path_; }

  private:
    QString path_;
};
