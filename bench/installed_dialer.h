#pragma once

#include <QString>

#include "user_agents.h"

class XDesktop;

// The dialer as a user runs it: the program `cmake --install` put under a prefix, started as
// its desktop entry says, on an X server with a sound server (XDesktop), its login saved in its
// settings file. It registers with the SIP domain it was built for, so the provider listens there.
// A person's part is played through X: the login dialog's button clicked as soon as the dialog is
// mapped, the number typed, Pickup, hang-up and close clicked.
class InstalledDialer : public UserAgent {
  public:
    // `headset`: the user said in the tuning wizard that they call with a headset.
    InstalledDialer(QString prefix, XDesktop& desktop, bool headset = false);

    QString Name() const override { return QStringLiteral("norvexa-x"); }
    bool Installed() const override;
    void Prepare(const AgentSetup& setup, QProcess& process) const override;
    QByteArray DialCommand(const QString& number, const QString& provider) const override;
    QByteArray HangUpCommand() const override { return "hangup"; }
    QByteArray QuitCommand() const override { return "quit"; }
    qint64 Perform(QProcess& process, const QByteArray& command) const override;
    quint16 ProviderPort() const override;
    void Starting() const override;
    void TurnAway() const override;
    std::optional<double> StartToWindowMappedMs(qint64 spawned) const override;
    std::optional<double> StartToLoginShownMs(qint64 spawned) const override;

  private:
    // The program the desktop entry starts, found the way a desktop finds it: by name, on a
    // PATH that begins with the prefix's programs.
    QString DesktopEntryProgram() const;
    QPoint OnHandset(const QRect& control) const;
    std::optional<double> StartToMappedMs(QSize size, qint64 spawned) const;

    QString prefix_;
    XDesktop& desktop_;
    bool headset_;
};
