#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <map>
#include <memory>
#include <optional>

// One SIP message as it came in on the peer's socket.
struct SipDatagram {
    QByteArray bytes;

    QByteArray StartLine() const;
    int Status() const;         // the status code of a response; 0 for a request
    QByteArray Method() const;  // the method of a request; empty for a response
    // The first header line named `name` or its compact form ("Call-ID" or "i"), whole.
    QByteArray HeaderLine(const QByteArray& name, const QByteArray& compact = {}) const;
    // Every header line of that name, joined by CRLF.
    QByteArray HeaderLines(const QByteArray& name, const QByteArray& compact = {}) const;
    // The value of the first such header line, trimmed.
    QByteArray HeaderValue(const QByteArray& name, const QByteArray& compact = {}) const;
    QByteArray CallId() const { return HeaderValue("Call-ID", "i"); }
};

// A provider the dialer connects to: it listens on `port` of 127.0.0.1 (0: a free one), answers
// each REGISTER with 200 and speaks over the connection the dialer opened. The connection is
// plain TCP; `transport` is the one the dialer's requests name in their Via ("TLS" behind a
// TLS front), and `shownPort` the one the dialer reaches the peer at (the front's; 0: the
// peer's own), which the peer's messages name as theirs: the dialer answers a request over the
// connection it has to that address.
struct OverStream {
    quint16 port = 0;
    QByteArray transport = "TCP";
    quint16 shownPort = 0;
};

// A peer on 127.0.0.1 that speaks raw SIP with the dialer's engine: it sends messages of the
// test fixtures (tests/fixtures/sip/README.md has their placeholders) and keeps every datagram
// that comes back (over a stream, every message).
class RawSipPeer {
  public:
    explicit RawSipPeer(int enginePort = 0);
    // Over a stream the fixtures' Vias name the connection's transport where they name UDP, and
    // UDP where they name that transport: a message meant for another transport stays one.
    explicit RawSipPeer(const OverStream& stream);

    void SetEnginePort(int port) { enginePort_ = port; }
    quint16 Port() const;
    QString Address() const;  // "127.0.0.1:<port>"

    // The fixture at `path` with its placeholders filled in; `answered` fills the [last_...:]
    // ones of a response from that request.
    QByteArray Fill(const QByteArray& message, const SipDatagram* answered = nullptr) const;
    void Send(const QByteArray& datagram);

    // Everything received so far (the event loop is pumped by the waits).
    const QList<SipDatagram>& Received();
    QList<SipDatagram> ResponsesFor(const QByteArray& callId);
    // Waits, with a generous bound, for a datagram that `matches`; sooner, with none, once
    // `giveUp` holds.
    std::optional<SipDatagram> WaitFor(const std::function<bool(const SipDatagram&)>& matches,
                                       int milliseconds = 30000,
                                       const std::function<bool()>& giveUp = {});
    std::optional<SipDatagram> WaitForRequest(const QByteArray& method);
    // Sends an OPTIONS and waits for its 200: the engine read everything sent before it. Over a
    // stream the dialer closed, over the next one it opens.
    bool EngineAnswersOptions();

    // Over a stream: the connections the dialer opened so far, and whether the one it last
    // registered over is closed.
    int Connections() const { return connections_; }
    bool Disconnected() const;

    // A response to `request` with the given status, a tag on its To; `extra` header lines.
    QByteArray Answer(const SipDatagram& request, int status, const QByteArray& reason,
                      const QByteArray& extra = {}) const;
    // The ACK of a final response to an INVITE this peer sent.
    QByteArray AckFor(const QByteArray& invite, const SipDatagram& response) const;

  private:
    void Drain();
    void DrainStream(QTcpSocket* connection);
    void Accept();
    void Take(QTcpSocket* connection, const QByteArray& message);
    QByteArray SwapTransport(QByteArray message) const;

    QUdpSocket socket_;
    int enginePort_ = 0;
    int probes_ = 0;
    QList<SipDatagram> received_;
    // Over a stream.
    std::unique_ptr<QTcpServer> server_;
    QPointer<QTcpSocket> connection_;
    std::map<QTcpSocket*, QByteArray> unframed_;
    QByteArray transport_;
    int connections_ = 0;
    quint16 shownPort_ = 0;
};

// The bytes of a fixture file of tests/fixtures/sip/.
QByteArray SipFixture(const QString& relativePath);
