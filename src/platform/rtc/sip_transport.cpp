#include "platform/rtc/sip_transport.h"

namespace {

// Ports as the engine takes them: a free one chosen by the system; a transport that only
// connects out (no listening socket); none at all.
constexpr int kAnyFreePort = -1;
constexpr int kConnectOnly = -2;
constexpr int kClosed = 0;

// Over a stream the provider reaches the dialer through the connection its registration keeps
// open, as it must behind NAT; so nothing listens for others to connect. UDP has no connection
// and must listen.
int PortFor(SipTransport wanted, SipTransport transport) {
    if (wanted != transport) {
        return kClosed;
    }
    return transport == SipTransport::Udp ? kAnyFreePort : kConnectOnly;
}

void TrustServerCertificates(linphone::Core& core, const QString& trustedCertificates) {
    core.setRootCa(trustedCertificates.isEmpty() ? std::string(kSystemTrustStore)
                                                 : trustedCertificates.toStdString());
    core.verifyServerCertificates(true);
    core.verifyServerCn(true);
}

}  // namespace

void OpenSipTransport(linphone::Core& core, const EngineOptions& options) {
    auto transports = linphone::Factory::get()->createTransports();
    transports->setUdpPort(PortFor(SipTransport::Udp, options.transport));
    transports->setTcpPort(PortFor(SipTransport::Tcp, options.transport));
    transports->setTlsPort(PortFor(SipTransport::Tls, options.transport));
    transports->setDtlsPort(kClosed);
    core.setTransports(transports);
    if (options.transport == SipTransport::Tls) {
        TrustServerCertificates(core, options.trustedCertificates);
    }
}

void EncryptMedia(linphone::Core& core, MediaEncryption encryption) {
    core.setMediaEncryption(encryption == MediaEncryption::Off ? linphone::MediaEncryption::None
                                                               : linphone::MediaEncryption::SRTP);
    core.setMediaEncryptionMandatory(encryption == MediaEncryption::Mandatory);
}

const char* TransportParameter(SipTransport transport) {
    switch (transport) {
        case SipTransport::Tcp:
            return "tcp";
        case SipTransport::Tls:
            return "tls";
        case SipTransport::Udp:
            break;
    }
    return "udp";
}
