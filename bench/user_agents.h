#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/provider_config.h"

// What a run gives the user agent under measure: a directory of its own (its home and its
// configuration), the provider on 127.0.0.1 and the account to register.
struct AgentSetup {
    QString workDirectory;
    QString provider;  // "127.0.0.1:<port>"
    QString user;
    QString password;
    WebEndpoint accountService;  // the dialer's balance service
};

// A SIP user agent the benchmark can start, make register at start-up, and drive with
// commands on its standard input.
class UserAgent {
  public:
    virtual ~UserAgent() = default;
    virtual QString Name() const = 0;
    virtual bool Installed() const = 0;
    // Writes the agent's configuration and sets the program, arguments and environment.
    virtual void Prepare(const AgentSetup& setup, QProcess& process) const = 0;
    virtual QByteArray DialCommand(const QString& number, const QString& provider) const = 0;
    virtual QByteArray HangUpCommand() const = 0;
    virtual QByteArray QuitCommand() const = 0;
    // Carries out a command as the agent takes commands (its standard input by default) and
    // returns the moment of the act the far end's answer is measured from.
    virtual qint64 Perform(QProcess& process, const QByteArray& command) const;
    // The SIP port the provider must listen on, for an agent built for one; 0: any.
    virtual quint16 ProviderPort() const { return 0; }
    // Before the agent's idle figures are taken: a person turns to other work.
    virtual void TurnAway() const {}
    // Called right before the agent's process starts.
    virtual void Starting() const {}
    // Start to the agent's main window mapped on the X server, for an agent shown on one.
    virtual std::optional<double> StartToWindowMappedMs(qint64 /*spawned*/) const { return {}; }
    // Start to the login dialog mapped, for an agent that asks for its login at start.
    virtual std::optional<double> StartToLoginShownMs(qint64 /*spawned*/) const { return {}; }
    // The dialer says on its output when its tone preview ended and when its hang-up button
    // was pressed; for the others those moments are when the command was written.
    virtual bool ReportsItsOwnMoments() const { return false; }
};

// The dialer (the program norvexa-bench-dialer beside this one), baresip and linphonec.
std::vector<std::unique_ptr<UserAgent>> AllUserAgents(const QString& dialerProgram);

// baresip ("baresip-x") on the desktop's sound server, the installed dialer's sound path.
class XDesktop;
std::unique_ptr<UserAgent> BaresipOnSoundServer(const XDesktop& desktop);

// Writes a file whole; false when it could not.
bool WriteFile(const QString& path, const QByteArray& contents);

// The environment every agent runs in: its home, configuration and data in the work directory.
QProcessEnvironment AgentEnvironment(const QString& workDirectory);
