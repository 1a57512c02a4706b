/*
 * Loads the values the login dialog restores from the per-user settings store. Each value passes
 * through LoadSavedLoginValue, which drops values that are empty or longer than
 * kMaxRestoredLoginValue; the save flag is derived from the Save value.
 */
#include "data/saved_login.h"

#include "platform/settings/settings_store.h"

std::optional<QString> LoadSavedLoginValue(const ISettingsStore& settings, const QString& name) {
    const QString value = settings.Value(name);
    if (value.isEmpty() || value.size() > kMaxRestoredLoginValue) {
        return std::nullopt;
    }
    return value;
}

SavedLogin LoadSavedLogin(const ISettingsStore& settings) {
    SavedLogin saved;
    saved.password = LoadSavedLoginValue(settings, login_value::kPassword);
    // A missing, empty or too-long Save value is nullopt, which never equals "Y", so save stays
    // false.
    saved.save = LoadSavedLoginValue(settings, login_value::kSave) == QStringLiteral("Y");
    saved.sipDomain = LoadSavedLoginValue(settings, login_value::kSipDomain);
    saved.userName = LoadSavedLoginValue(settings, login_value::kUserName);
    return saved;
}
