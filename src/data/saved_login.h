#pragma once

#include <QString>
#include <optional>

class ISettingsStore;

// Names of the saved login values in the per-user settings store. A provider may pre-provision
// a user by writing them, so they never change.
namespace login_value {
inline const QString kUserName = QStringLiteral("UserName");
inline const QString kPassword = QStringLiteral("Password1");
inline const QString kSipDomain = QStringLiteral("SIPIP");
inline const QString kAccountNumber = QStringLiteral("AccNumber");
inline const QString kAccountPassword = QStringLiteral("AccPasword");
inline const QString kSave = QStringLiteral("Save");
}  // namespace login_value

// The longest saved value that is restored. Longer values were never restored by the dialer
// (it read them into 127 characters with the terminating zero), so they stay ignored.
inline constexpr qsizetype kMaxRestoredLoginValue = 126;

// A saved value to restore, or nothing when it is missing, empty or too long.
std::optional<QString> LoadSavedLoginValue(const ISettingsStore& settings, const QString& name);

// What the login dialog restores when it opens; the account number and password never are.
struct SavedLogin {
    std::optional<QString> password;
    bool save = false;
    std::optional<QString> sipDomain;
    std::optional<QString> userName;
};

// Only a "Save" value of exactly "Y" checks the save box.
SavedLogin LoadSavedLogin(const ISettingsStore& settings);
