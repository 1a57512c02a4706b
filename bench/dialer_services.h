#pragma once

#include <QString>

#include "platform/ui/dialog_runner.h"
#include "platform/ui/message_boxes.h"

// The services the benchmark hands the dialer in place of a person at the screen. Everything
// else (engine, sounds, settings, files, HTTP, clock, browser) is the dialer's own.

// Message boxes read and closed at once: their texts go to the error output.
class ReadAndClosedBoxes : public IMessageBoxes {
  public:
    void ShowMessage(const QString& text, Icon icon) override;
    void ShowEngineError(const QString& text) override;
    void ShowNotice(const QString& text) override;
};

// Logs in as a user does (types the account into the login dialog and presses its Login
// button); any other dialog is closed unanswered.
class LoggingInDialogs : public IDialogRunner {
  public:
    LoggingInDialogs(QString user, QString password)
        : user_(std::move(user)), password_(std::move(password)) {}
    int Run(QDialog& dialog) override;
    int LoginsAnswered() const { return loginsAnswered_; }

  private:
    QString user_;
    QString password_;
    int loginsAnswered_ = 0;
};
