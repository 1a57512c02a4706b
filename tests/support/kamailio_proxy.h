#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>

#include "support/test_certificates.h"

// Kamailio on free ports of 127.0.0.1 as a provider's registrar and proxy, listening on UDP, TCP
// and TLS (with a certificate of the test's own authority). It registers anyone without asking
// for a password, stays in the path of every call (Record-Route), reaches a registered dialer
// through the connection it registered over, and hands a call to anyone else to the far end
// at 127.0.0.1:`farEndPort` over UDP. Run under `timeout` and ended by its process id.
class KamailioProxy {
  public:
    explicit KamailioProxy(quint16 farEndPort,
                           ServerCertificate certificate = ServerCertificate::Valid);
    ~KamailioProxy();
    KamailioProxy(const KamailioProxy&) = delete;
    KamailioProxy& operator=(const KamailioProxy&) = delete;

    // Starts Kamailio and waits until it listens; false when it would not (see Diagnostics).
    bool Start();
    // Before Start: TCP and TLS connections that carried nothing for `idle` are closed by the
    // proxy, as a provider's server frees idle connections (by default after two minutes).
    void CloseIdleConnectionsAfter(std::chrono::seconds idle) { connectionLifetime_ = idle; }

    // "127.0.0.1:<port>" of each transport.
    QString UdpAddress() const;
    QString TcpAddress() const;
    QString TlsAddress() const;
    // The file of the test's certificate authority, for the client to trust.
    QString TrustedCertificates() const { return certificates_.Authority(); }

    // One line for each request Kamailio received and each answer it relayed, "<method> <uri>
    // over <transport>" and "<code> <method> over <transport>", with the SDP bodies.
    QString Log() const;
    std::string Diagnostics() const;

  private:
    bool WriteConfiguration();
    bool Listening() const;
    void Stop();

    quint16 farEndPort_;
    std::chrono::seconds connectionLifetime_{120};
    QTemporaryDir directory_;
    TestCertificates certificates_;
    std::unique_ptr<QProcess> process_;
    quint16 udpPort_ = 0;
    quint16 tcpPort_ = 0;
    quint16 tlsPort_ = 0;
    QString problems_;
};
