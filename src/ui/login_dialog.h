#pragma once

#include <QString>

#include "ui/skinned_dialog.h"

class QCheckBox;
class QLineEdit;
struct Credentials;
class IMessageBoxes;
class ISettingsStore;
struct PlatformServices;

// The login dialog: restores the saved login, and on Login (or Enter anywhere) saves it and
// hands the credentials to the dialer. Accepted after a login; rejected after Exit, Escape or
// closing the window, which write nothing.
class LoginDialog : public SkinnedDialog {
    Q_OBJECT
  public:
    LoginDialog(Credentials& handedOver, const PlatformServices& services,
                QWidget* parent = nullptr);

  public slots:
    void logIn();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void AddFields();
    void AddCaptions();
    void RestoreSavedLogin();

    Credentials& handedOver_;
    ISettingsStore& settings_;
    IMessageBoxes& messages_;
    QString defaultSipDomain_;

    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* accountNumber_ = nullptr;
    QLineEdit* accountPassword_ = nullptr;
    QLineEdit* sipDomain_ = nullptr;
    QCheckBox* save_ = nullptr;
};
