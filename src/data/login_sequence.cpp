#include "data/login_sequence.h"

#include "data/saved_login.h"
#include "mainwindow/control_ids.h"
#include "platform/settings/settings_store.h"
#include "telephony/dialer_view.h"

namespace {

class LoginWriter {
  public:
    LoginWriter(bool save, ISettingsStore& settings, IDialerView& mainWindow)
        : save_(save), settings_(settings), mainWindow_(mainWindow) {}

    // Saves the value (empty unless the user asked to save) and hands it to the main window.
    void Put(const QString& valueName, int mainWindowBox, const QString& text) {
        Write(valueName, save_ ? text : QString());
        mainWindow_.SetText(mainWindowBox, text);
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
    IDialerView& mainWindow_;
    SettingsValues pending_;
};

}  // namespace

LoginResult PerformLogin(const LoginEntries& entries, const QString& sipDomain,
                         ISettingsStore& settings, IDialerView& mainWindow) {
    LoginWriter writer(entries.save, settings, mainWindow);
    const QString userName = entries.userName.trimmed();
    if (userName.isEmpty()) {
        return {LoginOutcome::Blank, writer.Store()};
    }
    writer.Put(login_value::kUserName, ctl::kUserNameEdit, userName);
    const QString password = entries.password.trimmed();
    if (password.isEmpty()) {
        return {LoginOutcome::Blank, writer.Store()};
    }
    writer.Put(login_value::kPassword, ctl::kPasswordEdit, password);
    writer.Put(login_value::kSipDomain, ctl::kSipDomainEdit, sipDomain.trimmed());
    writer.Put(login_value::kAccountNumber, ctl::kAccountNumberEdit, entries.accountNumber);
    writer.Put(login_value::kAccountPassword, ctl::kAccountPasswordEdit, entries.accountPassword);
    writer.Write(login_value::kSave, entries.save ? QStringLiteral("Y") : QStringLiteral("N"));
    return {LoginOutcome::Completed, writer.Store()};
}
