/*
 * Runs socat as a TLS listener on a free loopback port that decrypts each connection and forwards
 * it to a backend TCP port. Start has the certificates made in a temporary directory and launches
 * socat there, so the relative cert=server.pem and key=server.key names resolve in it. It then
 * polls the port until it accepts connections. Stop, which the destructor also calls, ends socat
 * with SIGTERM and falls back to SIGKILL. Diagnostics joins the certificate problems, this class's
 * own problems and socat's stderr log.
 */
#include "support/tls_front.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <csignal>

namespace {

constexpr int kToolBoundMs = 30000;
constexpr int kListenBoundMs = 15000;
constexpr int kStopBoundMs = 5000;

// The port is found by listening on port 0 and reading back the port the system chose. It is 0
// when listening fails. The probe server closes on return, which releases the port for socat to
// bind.
quint16 FreeLoopbackTcpPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return probe.serverPort();
}

}  // namespace

// directory_ is declared before certificates_, so the directory already exists when its path is
// passed here.
TlsFront::TlsFront(ServerCertificate certificate) : certificates_(certificate, directory_.path()) {}

TlsFront::~TlsFront() {
    Stop();
}

QString TlsFront::Address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString TlsFront::TrustedCertificates() const {
    return certificates_.Authority();
}

bool TlsFront::Start(quint16 backendPort) {
    // A temporary directory that could not be made, or certificates that could not be made, fail
    // Start before socat runs; Diagnostics reports why.
    if (!directory_.isValid() || !certificates_.Make()) {
        return false;
    }
    port_ = FreeLoopbackTcpPort();
    socat_ = std::make_unique<QProcess>();
    socat_->setWorkingDirectory(directory_.path());
    socat_->setStandardOutputFile(QProcess::nullDevice());
    // socat's stderr goes to socat.log in the temporary directory, where Diagnostics reads it
    // back.
    socat_->setStandardErrorFile(directory_.filePath("socat.log"));
    // fork serves each connection in a child so the listener keeps accepting. verify=0 asks the
    // client for no certificate. The second address is where each decrypted stream goes.
    socat_->start("socat", {QStringLiteral("OPENSSL-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork,"
                                           "cert=server.pem,key=server.key,verify=0")
                                .arg(port_),
                            QStringLiteral("TCP:127.0.0.1:%1").arg(backendPort)});
    if (!socat_->waitForStarted(kToolBoundMs)) {
        problems_ += "socat did not start\n";
        return false;
    }
    // A started process may not be listening yet, so this tries a fresh connection, each waiting
    // 200 ms, until one succeeds or 15 s pass. The outcome is Start's result.
    return QTest::qWaitFor(
        [this] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            return probe.waitForConnected(200);
        },
        kListenBoundMs);
}

void TlsFront::Stop() {
    // A Start that failed or never ran leaves nothing to end, so the destructor may run at any
    // time.
    if (!socat_ || socat_->state() == QProcess::NotRunning) {
        return;
    }
    const auto pid = static_cast<pid_t>(socat_->processId());
    ::kill(pid, SIGTERM);
    // socat gets 5 s to exit after SIGTERM, then it is killed and given another 5 s.
    if (!socat_->waitForFinished(kStopBoundMs)) {
        ::kill(pid, SIGKILL);
        socat_->waitForFinished(kStopBoundMs);
    }
}

std::string TlsFront::Diagnostics() const {
    QFile log(directory_.filePath("socat.log"));
    // A log that cannot be opened counts as empty.
    const QString written = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : "";
    return (certificates_.Problems() + problems_ + "--- socat\n" + written).toStdString();
}
