#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "support/test_certificates.h"

// A TLS server on a free port of 127.0.0.1 that hands what each connection carries, decrypted,
// to a TCP server on 127.0.0.1 (SIPp over TCP): a provider's SIP over TLS. Made with openssl
// and socat; socat is ended by its process id when the test is done with it.
class TlsFront {
  public:
    explicit TlsFront(ServerCertificate certificate);
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    // Makes the certificates and starts listening, to hand connections to 127.0.0.1:`backendPort`;
    // false when it could not (see Diagnostics).
    bool Start(quint16 backendPort);

    quint16 Port() const { return port_; }
    QString Address() const;  // "127.0.0.1:<port>"
    // The file of the test's certificate authority, for the client to trust.
    QString TrustedCertificates() const;
    std::string Diagnostics() const;

  private:
    void Stop();

    QTemporaryDir directory_;
    TestCertificates certificates_;
    std::unique_ptr<QProcess> socat_;
    quint16 port_ = 0;
    QString problems_;
};
