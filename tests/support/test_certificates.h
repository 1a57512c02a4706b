#pragma once

#include <QString>
#include <QStringList>

// The certificate a TLS server shows: one for 127.0.0.1, one for another name, one that has
// expired. All are signed by a certificate authority made for the test.
enum class ServerCertificate { Valid, WrongName, Expired };

// A test's certificate authority and a server certificate it signed, made with openssl in
// `directory`: ca.pem (for the client to trust), server.pem and server.key.
class TestCertificates {
  public:
    TestCertificates(ServerCertificate certificate, QString directory);

    // False when openssl failed (see Problems).
    bool Make();

    QString Authority() const;  // the authority's certificate file
    QString Certificate() const;
    QString Key() const;
    QString Problems() const { return problems_; }

  private:
    bool RunOpenssl(const QStringList& arguments);
    QString Path(const QString& name) const;

    ServerCertificate certificate_;
    QString directory_;
    QString problems_;
};
