#pragma once

#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>

// The transport SIPp listens and sends on.
enum class SippTransport { Udp, Tcp };

// How to run SIPp for a test. Everything it sends and binds stays on 127.0.0.1, or inside a
// network namespace of the test's own.
struct SippOptions {
    QString scenario;                     // path of the XML scenario
    QList<QPair<QString, QString>> keys;  // [name] in the scenario becomes the value
    QString remote;                       // "127.0.0.1:port" to send to; empty for a server
    int calls = 0;                        // end after so many calls; 0: run until stopped
    quint16 port = 0;                     // the SIP port to listen on; 0: a free one
    QStringList extraArguments;           // further SIPp options, e.g. {"-rtp_echo"}
    std::chrono::seconds bound{90};       // SIPp is killed when it runs longer than this
    QString localAddress{"127.0.0.1"};    // the address SIPp binds and names in its messages
    QString networkNamespace;             // a named namespace to run in; empty: this one
    SippTransport transport = SippTransport::Udp;
};

// One run of the registrar scenario: it asks `user` for `password` by digest and grants
// `expiresSeconds` at a time (registrar.xml tells how it answers refreshes).
SippOptions RegistrarOptions(const QString& user, const QString& password, int expiresSeconds);

// One SIPp run for a test, on a free port of 127.0.0.1. Bounded with `timeout` and ended
// by its process id when the test is done with it (or when this object goes away).
class SippProcess {
  public:
    explicit SippProcess(SippOptions options);
    ~SippProcess();
    SippProcess(const SippProcess&) = delete;
    SippProcess& operator=(const SippProcess&) = delete;

    // Starts SIPp and waits until it listens on its port. False when it would not start; the
    // reason is in Diagnostics().
    bool Start();

    quint16 Port() const { return port_; }
    QString Address() const;  // "<local address>:<port>"

    // Waits, pumping the Qt event loop, until SIPp ends on its own; false when it is still
    // running after `bound`.
    bool WaitForExit(std::chrono::milliseconds bound);
    bool IsRunning() const;
    int ExitCode() const;  // SIPp's exit status: 0 when every call went as the scenario says

    // Ends SIPp if it still runs: SIGTERM by pid, then SIGKILL to its process group.
    void Stop();

    // The SIP messages SIPp sent and received so far, as it logs them.
    QString Messages() const;
    // What to print when a test fails: SIPp's exit code, errors, output and messages.
    std::string Diagnostics() const;

    // The path of a scenario file among the test fixtures ("tests/fixtures/sipp/<name>").
    static QString Scenario(const QString& name);

  private:
    bool TryStart();
    bool WaitUntilListening();

    SippOptions options_;
    QTemporaryDir workDirectory_;
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
};

// A UDP port of 127.0.0.1 that nothing uses (the system chose it free a moment ago).
quint16 FreeLoopbackUdpPort();
