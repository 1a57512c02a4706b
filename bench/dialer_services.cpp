/*
 * Takes the person's place at the screen. Message boxes only print their text to standard error
 * and return. Run fills in and submits the login dialog with the stored account, and rejects
 * without showing any other dialog, or a login dialog that lacks one of its three controls.
 */
#include "dialer_services.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <cstdio>

#include "ui/dialog_ids.h"

void ReadAndClosedBoxes::ShowMessage(const QString& text, Icon /*icon*/) {
    std::fprintf(stderr, "message box: %s\n", qPrintable(text));
}

void ReadAndClosedBoxes::ShowEngineError(const QString& text) {
    std::fprintf(stderr, "engine error box: %s\n", qPrintable(text));
}

void ReadAndClosedBoxes::ShowNotice(const QString& text) {
    std::fprintf(stderr, "notice: %s\n", qPrintable(text));
}

int LoggingInDialogs::Run(QDialog& dialog) {
    if (qstrcmp(dialog.metaObject()->className(), "LoginDialog") != 0) {
        return QDialog::Rejected;
    }
    auto* user = dialog.findChild<QLineEdit*>(QLatin1StringView(login_ctl::kUserNameField));
    auto* password = dialog.findChild<QLineEdit*>(QLatin1StringView(login_ctl::kPasswordField));
    auto* login = dialog.findChild<QAbstractButton*>(QLatin1StringView(login_ctl::kLoginButton));
    if (!user || !password || !login) {
        return QDialog::Rejected;
    }
    dialog.show();
    user->setText(user_);
    password->setText(password_);
    login->click();
    // Counted even when the click leaves the dialog rejected; DialerDriver presses LOGIN itself
    // only while this count is zero.
    ++loginsAnswered_;
    return dialog.result();
}
