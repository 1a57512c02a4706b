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

// The server's name as the certificate gives it (no alternative names: the engine then
// compares the common name with the address it connected to).
QString CommonName(ServerCertificate certificate) {
    return certificate == ServerCertificate::WrongName ? QStringLiteral("sip.wrong-name.example")
                                                       : QStringLiteral("127.0.0.1");
}

// When the server's certificate is valid (openssl's dates): a day around now, or a day of 2020.
QStringList Validity(ServerCertificate certificate) {
    if (certificate == ServerCertificate::Expired) {
        return {"-startdate", "20200101000000Z", "-enddate", "20200102000000Z"};
    }
    return {"-days", "2"};
}

// The least "openssl ca" needs to sign with the test's authority on given dates.
constexpr const char* kSigningConfig =
    "[ca]\ndefault_ca = test\n"
    "[test]\ndatabase = index.txt\nnew_certs_dir = .\nserial = serial\n"
    "default_md = sha256\npolicy = any\n"
    "[any]\ncommonName = supplied\n";

bool WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

quint16 FreeLoopbackTcpPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return probe.serverPort();
}

}  // namespace

TlsFront::TlsFront(ServerCertificate certificate) : certificate_(certificate) {}

TlsFront::~TlsFront() {
    Stop();
}

QString TlsFront::Address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString TlsFront::TrustedCertificates() const {
    return directory_.filePath("ca.pem");
}

bool TlsFront::RunOpenssl(const QStringList& arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(directory_.path());
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl", arguments);
    const bool done = openssl.waitForFinished(kToolBoundMs) &&
                      openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    if (!done) {
        problems_ += "openssl " + arguments.join(' ') + ":\n" + openssl.readAll() + "\n";
    }
    return done;
}

bool TlsFront::MakeCertificates() {
    return directory_.isValid() && WriteFile(directory_.filePath("ca.cnf"), kSigningConfig) &&
           WriteFile(directory_.filePath("index.txt"), "") &&
           WriteFile(directory_.filePath("serial"), "01\n") &&
           RunOpenssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out",
                       "ca.pem", "-days", "2", "-subj", "/CN=Norvexa Test CA"}) &&
           RunOpenssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
                       "server.csr", "-subj", "/CN=" + CommonName(certificate_)}) &&
           RunOpenssl(QStringList{"ca", "-batch", "-notext", "-config", "ca.cnf", "-cert", "ca.pem",
                                  "-keyfile", "ca.key", "-in", "server.csr", "-out", "server.pem"} +
                      Validity(certificate_));
}

bool TlsFront::Start(quint16 backendPort) {
    if (!MakeCertificates()) {
        return false;
    }
    port_ = FreeLoopbackTcpPort();
    socat_ = std::make_unique<QProcess>();
    socat_->setWorkingDirectory(directory_.path());
    socat_->setStandardOutputFile(QProcess::nullDevice());
    socat_->setStandardErrorFile(directory_.filePath("socat.log"));
    socat_->start("socat", {QStringLiteral("OPENSSL-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork,"
                                           "cert=server.pem,key=server.key,verify=0")
                                .arg(port_),
                            QStringLiteral("TCP:127.0.0.1:%1").arg(backendPort)});
    if (!socat_->waitForStarted(kToolBoundMs)) {
        problems_ += "socat did not start\n";
        return false;
    }
    return QTest::qWaitFor(
        [this] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            return probe.waitForConnected(200);
        },
        kListenBoundMs);
}

void TlsFront::Stop() {
    if (!socat_ || socat_->state() == QProcess::NotRunning) {
        return;
    }
    const auto pid = static_cast<pid_t>(socat_->processId());
    ::kill(pid, SIGTERM);
    if (!socat_->waitForFinished(kStopBoundMs)) {
        ::kill(pid, SIGKILL);
        socat_->waitForFinished(kStopBoundMs);
    }
}

std::string TlsFront::Diagnostics() const {
    QFile log(directory_.filePath("socat.log"));
    const QString written = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : "";
    return (problems_ + "--- socat\n" + written).toStdString();
}
