#pragma once

#include <QString>

// The per-user store of named string values (the saved login).
class ISettingsStore {
  public:
    virtual ~ISettingsStore() = default;
    // The stored text, or an empty text when the value is missing or not a text.
    virtual QString Value(const QString& name) const = 0;
    // Returns false when the value could not be stored.
    virtual bool SetValue(const QString& name, const QString& value) = 0;
};

// QSettings with organisation "Tavro" and application "SoftPhone"; on Linux the INI file
// ~/.config/Tavro/SoftPhone.conf, kept readable by its owner only since it may hold a password.
class QSettingsStore : public ISettingsStore {
  public:
    QSettingsStore();
    // A store on an explicit INI file (tests).
    explicit QSettingsStore(const QString& iniPath);

    QString Value(const QString& name) const override;
    bool SetValue(const QString& name, const QString& value) override;

    QString FilePath() const { return path_; }

  private:
    QString path_;
};
