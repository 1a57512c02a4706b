#pragma once

#include <QString>

#include "data/credentials.h"

class ISettingsStore;

inline const QString kBlankLoginMessage = QStringLiteral("UserName and Password Must Not be Blank");

// What the user entered in the login dialog.
struct LoginEntries {
    QString userName;
    QString password;
    QString accountNumber;
    QString accountPassword;
    bool save = false;
};

enum class LoginOutcome {
    Completed,
    Blank,  // the user name or the password is blank once trimmed
};

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Blank;
    bool stored = true;  // every value written reached the settings store
};

// Saves the login and hands the credentials to the dialer, value by value: the user name, the
// password, the SIP domain, the account number and password, then "Save"; the values reach the
// settings store together, in one write, once the sequence stops. When the box is unchecked the
// credentials are saved empty, which forgets what was saved before. A blank user name stops
// before anything is written; a blank password stops after the user name has been saved and
// handed over.
LoginResult PerformLogin(const LoginEntries& entries, const QString& sipDomain,
                         ISettingsStore& settings, Credentials& handedOver);
