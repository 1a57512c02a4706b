/*
 * Runs SIPp for a test under `timeout`, optionally inside a named network namespace, keeping its
 * message, error and stderr logs in a temporary work directory. Start makes up to three tries.
 * Each try picks a port, launches the command and waits until the port is taken or SIPp has ended,
 * and the process is stopped before the next try. Stop sends SIGTERM to the leader and SIGKILL to
 * its group if needed, and the destructor calls it. Messages and Diagnostics read the logs back
 * from the work directory.
 */
#include "support/sipp_process.h"

#include "support/process_group.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QFile>
#include <QTest>

namespace {

constexpr int kStartAttempts = 3;
constexpr int kListenBoundMs = 15000;
constexpr int kStopBoundMs = 10000;

// Binds a socket of `type` to 127.0.0.1:`port` (0: any free port); returns the descriptor or -1.
int BindLoopback(quint16 port, int type = SOCK_DGRAM) {
    // `type` selects UDP or TCP; the caller owns the returned descriptor and must close it.
    const int descriptor = ::socket(AF_INET, type, 0);
    if (descriptor < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

quint16 FreeLoopbackUdpPort() {
    // Binding port 0 lets the kernel pick a free port, which getsockname then reads. The socket is
    // closed before the port is returned, so the port is free only at that moment.
    const int descriptor = BindLoopback(0);
    if (descriptor < 0) {
        return 0;
    }
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(descriptor);
    return ntohs(address.sin_port);
}

SippProcess::SippProcess(SippOptions options) : options_(std::move(options)) {}

SippProcess::~SippProcess() {
    Stop();
}

SippOptions RegistrarOptions(const QString& user, const QString& password, int expiresSeconds) {
    SippOptions options;
    options.scenario = SippProcess::Scenario(QStringLiteral("registrar.xml"));
    options.keys = {{QStringLiteral("user"), user},
                    {QStringLiteral("password"), password},
                    {QStringLiteral("expires"), QString::number(expiresSeconds)}};
    options.calls = 1;
    return options;
}

QString SippProcess::Scenario(const QString& name) {
    // The fixtures root comes from a build-time macro; "registrar.xml" becomes
    // <root>/sipp/registrar.xml.
    return QStringLiteral(NORVEXA_TEST_FIXTURES) + "/sipp/" + name;
}

QString SippProcess::Address() const {
    return QStringLiteral("%1:%2").arg(options_.localAddress).arg(port_);
}

bool SippProcess::Start() {
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        // Another program may take the chosen port before SIPp binds it: then try another.
        if (TryStart() && WaitUntilListening()) {
            return true;
        }
        // This ends a process that started but never listened; after a try that did not start,
        // nothing runs and Stop returns at once.
        Stop();
    }
    return false;
}

bool SippProcess::TryStart() {
    // A fixed port from the options is reused on every attempt; only a zero port gets a fresh free
    // one on each try.
    port_ = options_.port != 0 ? options_.port : FreeLoopbackUdpPort();
    if (port_ == 0 || !workDirectory_.isValid()) {
        return false;
    }
    // timeout runs sipp, sends it SIGTERM once the bound in seconds has passed, and sends SIGKILL
    // five seconds later if it still runs; the default bound gives "timeout --kill-after=5 90 sipp
    // ...".
    QStringList arguments = {"--kill-after=5",
                             QString::number(options_.bound.count()),
                             "sipp",
                             "-sf",
                             options_.scenario,
                             "-i",
                             options_.localAddress,
                             "-bind_local",
                             "-p",
                             QString::number(port_),
                             "-nostdin",
                             "-trace_msg",
                             "-message_file",
                             workDirectory_.filePath("messages.log"),
                             "-trace_err",
                             "-error_file",
                             workDirectory_.filePath("errors.log")};
    // Each pair becomes "-key name value", which SIPp substitutes for [name] in the scenario.
    for (const auto& [name, value] : options_.keys) {
        arguments << "-key" << name << value;
    }
    if (options_.transport == SippTransport::Tcp) {
        // One connection for all calls, as a provider's server keeps a client's.
        arguments << "-t"
                  << "t1";
    }
    arguments << options_.extraArguments;
    // With zero calls no -m is added, so SIPp runs until it is stopped or timeout ends it.
    if (options_.calls > 0) {
        arguments << "-m" << QString::number(options_.calls);
    }
    if (!options_.remote.isEmpty()) {
        // The remote address goes last, as SIPp's target; without it SIPp only answers.
        arguments << options_.remote;
    }
    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(workDirectory_.path());
    // SIPp redraws a statistics screen on its output all the time: nobody reads it.
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(workDirectory_.filePath("stderr.log"));
    if (options_.networkNamespace.isEmpty()) {
        process_->start("timeout", arguments);
    } else {
        // `ip netns exec` becomes `timeout`: the process id is still the one to end.
        process_->start(
            "ip", QStringList{"netns", "exec", options_.networkNamespace, "timeout"} + arguments);
    }
    // Only the launch is awaited here; whether SIPp holds its port is checked by
    // WaitUntilListening.
    return process_->waitForStarted(10000);
}

bool SippProcess::WaitUntilListening() {
    if (!options_.networkNamespace.isEmpty()) {
        // Its port cannot be probed from here; the engine's retransmissions cover SIPp's start.
        return IsRunning();
    }
    // Once SIPp holds the port, binding it here fails.
    const bool settled = QTest::qWaitFor(
        [this] {
            // If SIPp has ended, the wait settles at once, and the result then depends on its exit
            // code.
            if (!IsRunning()) {
                return true;
            }
            const int probe = BindLoopback(
                port_, options_.transport == SippTransport::Tcp ? SOCK_STREAM : SOCK_DGRAM);
            // The bind failed, so the port is taken and listening counts as reached.
            if (probe < 0) {
                return true;
            }
            ::close(probe);
            // The port is still free: close the probe so SIPp can bind it, and keep polling.
            return false;
        },
        kListenBoundMs);
    // A short scenario may already have run to its end.
    return settled && (IsRunning() || ExitCode() == 0);
}

bool SippProcess::WaitForExit(std::chrono::milliseconds bound) {
    // qWaitFor processes events while it polls, which keeps the QProcess state current; the bound
    // is narrowed to int milliseconds.
    return QTest::qWaitFor([this] { return !IsRunning(); }, static_cast<int>(bound.count()));
}

bool SippProcess::IsRunning() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

int SippProcess::ExitCode() const {
    // -1 when SIPp never started, still runs, or was ended by a signal. Otherwise this is
    // timeout's exit code, which passes SIPp's own code on when SIPp ends by itself.
    if (!process_ || IsRunning() || process_->exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process_->exitCode();
}

void SippProcess::Stop() {
    if (!IsRunning()) {
        return;
    }
    // `timeout` passes SIGTERM on to SIPp; it leads the process group of both.
    StopProcessGroup(*process_, kStopBoundMs);
}

QString SippProcess::Messages() const {
    return ReadFile(workDirectory_.filePath("messages.log"));
}

std::string SippProcess::Diagnostics() const {
    // Each log is read when this is called, and a missing file reads as empty, so a SIPp that
    // never started still yields the headings and exit code -1.
    return QStringLiteral("SIPp exit code %1\n--- errors\n%2\n--- stderr\n%3\n--- messages\n%4")
        .arg(ExitCode())
        .arg(ReadFile(workDirectory_.filePath("errors.log")),
             ReadFile(workDirectory_.filePath("stderr.log")), Messages())
        .toStdString();
}
