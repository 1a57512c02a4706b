#include "data/login_sequence.h"

#include "data/saved_login.h"
#include "platform/settings/settings_store.h"

namespace {

class LoginWriter {
  public:
    LoginWriter(bool save, ISettingsStore& settings, Credentials& handedOver)
        : save_(save), settings_(settings), handedOver_(handedOver) {}

    // Saves the value (empty unless the user asked to save) and hands it to the dialer.
    void Put(const QString& valueName, QString Credentials::*credential, const QString& text) {
        Write(valueName, save_ ? text : QString());
        handedOver_.*credential = text;
    }

    void Write(const QString& valueName, const QString& text) {
        pending_.append({valueName, text});
    }

    // Stores what was written so far in one go: each value rewriting the file on its own held
    // up the registration that follows the login.
    bool Store() { return pending_.isEmpty() || settings_.SetValues(pending_); }

  private:
    bool save_;
    ISettingsStore& settings_;
    Credentials& handedOver_;
    SettingsValues pending_;
};

}  // namespace

LoginResult PerformLogin(const LoginEntries& entries, const QString& sipDomain,
                         ISettingsStore& settings, Credentials& handedOver) {
    LoginWriter writer(entries.save, settings, handedOver);
    const QString userName = entries.userName.trimmed();
    if (userName.isEmpty()) {
        return {LoginOutcome::Blank, writer.Store()};
    }
    writer.Put(login_value::kUserName, &Credentials::userName, userName);
    const QString password = entries.password.trimmed();
    if (password.isEmpty()) {
        return {LoginOutcome::Blank, writer.Store()};
    }
    writer.Put(login_value::kPassword, &Credentials::password, password);
    writer.Put(login_value::kSipDomain, &Credentials::sipDomain, sipDomain.trimmed());
    writer.Put(login_value::kAccountNumber, &Credentials::accountNumber, entries.accountNumber);
    writer.Put(login_value::kAccountPassword, &Credentials::accountPassword,
               entries.accountPassword);
    writer.Write(login_value::kSave, entries.save ? QStringLiteral("Y") : QStringLiteral("N"));
    return {LoginOutcome::Completed, writer.Store()};
}
