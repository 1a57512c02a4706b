/*
 * Makes a throwaway certificate authority and one server certificate in a given directory with the
 * openssl command. Make writes a minimal signing config, an empty index and serial 01. It then
 * runs three openssl steps: a self-signed authority, a server key and request whose common name
 * depends on the chosen kind, and the signing of that request with dates that depend on the kind.
 * A failing step stops the chain, and each failed run appends its command and output to the
 * problems text.
 */
#include "support/test_certificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

constexpr int kToolBoundMs = 30000;

// The server's name as the certificate gives it (no alternative names: the engine then
// compares the common name with the address it connected to).
QString CommonName(ServerCertificate certificate) {
    return certificate == ServerCertificate::WrongName ? QStringLiteral("sip.wrong-name.example")
                                                       : QStringLiteral("127.0.0.1");
}

// When the server's certificate is valid (openssl's dates): a day around now, or a day of 2020.
QStringList Validity(ServerCertificate certificate) {
    // Expired gets fixed start and end dates long past; the other kinds are valid for two days
    // from signing.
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
    // A short write also counts as failure, so a partly written file stops Make.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

}  // namespace

TestCertificates::TestCertificates(ServerCertificate certificate, QString directory)
    : certificate_(certificate), directory_(std::move(directory)) {}

QString TestCertificates::Path(const QString& name) const {
    return QDir(directory_).filePath(name);
}

QString TestCertificates::Authority() const {
    return Path("ca.pem");
}

QString TestCertificates::Certificate() const {
    return Path("server.pem");
}

QString TestCertificates::Key() const {
    return Path("server.key");
}

bool TestCertificates::RunOpenssl(const QStringList& arguments) {
    QProcess openssl;
    // Relative file names in the arguments, such as ca.key or server.csr, resolve in the
    // certificate directory.
    openssl.setWorkingDirectory(directory_);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl", arguments);
    // A timeout, a crash and a nonzero exit all count as failure; with merged channels, the output
    // kept for the problems text includes openssl's error messages.
    const bool done = openssl.waitForFinished(kToolBoundMs) &&
                      openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    if (!done) {
        problems_ += "openssl " + arguments.join(' ') + ":\n" + openssl.readAll() + "\n";
    }
    return done;
}

bool TestCertificates::Make() {
    // The && chain fixes the order: the config, index and serial must exist before "openssl ca"
    // reads them, and ca.pem, ca.key and server.csr must exist before the signing step.
    return WriteFile(Path("ca.cnf"), kSigningConfig) && WriteFile(Path("index.txt"), "") &&
           WriteFile(Path("serial"), "01\n") &&
           RunOpenssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out",
                       "ca.pem", "-days", "2", "-subj", "/CN=Norvexa Test CA"}) &&
           RunOpenssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
                       "server.csr", "-subj", "/CN=" + CommonName(certificate_)}) &&
           RunOpenssl(QStringList{"ca", "-batch", "-notext", "-config", "ca.cnf", "-cert", "ca.pem",
                                  "-keyfile", "ca.key", "-in", "server.csr", "-out", "server.pem"} +
                      Validity(certificate_));
}
