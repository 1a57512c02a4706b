#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>

#include "dialer_services.h"

class DialerWindow;

// Drives the dialer's window as a user would, from commands on standard input, one a line:
// "dial <number>" (types the number and presses Pickup once the window can call), "answer"
// (presses Pickup once a call rings in), "hangup" (presses the hang-up button) and "quit" (the
// close button). Reports the moments the
// benchmark measures from on standard output (see dialer_options.h).
class DialerDriver : public QObject {
  public:
    DialerDriver(DialerWindow& window, LoggingInDialogs& dialogs);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ReportInitialised();
    void ReadCommands();
    void Execute(const QByteArray& line);
    void Dial(const QString& number);
    void Answer();
    void HangUp();
    void Press(int controlId);
    bool WaitUntil(const std::function<bool()>& condition, int milliseconds);

    DialerWindow& window_;
    LoggingInDialogs& dialogs_;
    QObject* dialPreviewTimer_;  // the dialer's; its beats are watched
    qint64 lastPreviewBeat_ = 0;
    QSocketNotifier input_;
    QByteArray unread_;
    bool painted_ = false;
};

// Writes one report line with the moment `micros` (and more words after it) and flushes it.
void Report(const char* what, qint64 micros, const QString& more = {});
