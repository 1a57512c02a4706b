/*
 * Plays a scripted SIP peer for tests, either over a localhost UDP socket or as the server side of
 * localhost streams. SipDatagram reads raw message text: the start line, status or method, and
 * headers by full or compact name with folded lines joined. Incoming messages are collected
 * lazily: Received drains the socket or every stream on each call, and WaitFor polls it while
 * QTest spins the event loop. Over streams the peer answers REGISTER itself and then sends over
 * that connection. Fill, Answer and AckFor build outgoing text from templates and from received
 * requests.
 */
#include "hostile/raw_sip_peer.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTest>

namespace {

// The start line and the header lines, each folded line joined to the one it continues.
QList<QByteArray> Lines(const QByteArray& message) {
    // Only the part before the blank line is split, so body lines are never taken as headers.
    // Without a blank line the whole message counts as header.
    const qsizetype end = message.indexOf("\r\n\r\n");
    QList<QByteArray> lines;
    for (QByteArray line : message.left(end < 0 ? message.size() : end).split('\n')) {
        line.chop(line.endsWith('\r') ? 1 : 0);
        // A line that starts with a blank or a tab continues the previous one, so "Subject: a"
        // followed by "  b" becomes "Subject: a b". A continuation with nothing before it is kept
        // as a line of its own.
        const bool continues = !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
        if (continues && !lines.isEmpty()) {
            lines.last() += ' ' + line.trimmed();
        } else {
            lines.append(line);
        }
    }
    return lines;
}

bool IsHeaderNamed(const QByteArray& line, const QByteArray& name, const QByteArray& compact) {
    const qsizetype colon = line.indexOf(':');
    // No colon, or nothing before it, means the line is not a header. Names compare
    // case-insensitively, and an empty compact name never matches.
    if (colon <= 0) {
        return false;
    }
    const QByteArray written = line.left(colon).trimmed().toLower();
    return written == name.toLower() || (!compact.isEmpty() && written == compact.toLower());
}

// The length of the first message of `stream` as the dialer writes it (its Content-Length
// tells its body); 0 while it has not all come. Line ends before it count as a message of their
// own.
qsizetype FirstMessageLength(const QByteArray& stream) {
    qsizetype lineEnds = 0;
    // Leading CR and LF bytes are returned on their own, so a "\r\n\r\n" keep-alive has length 4.
    // DrainStream then drops it because it trims to empty.
    while (lineEnds < stream.size() && (stream[lineEnds] == '\r' || stream[lineEnds] == '\n')) {
        ++lineEnds;
    }
    if (lineEnds > 0) {
        return lineEnds;
    }
    const qsizetype headerEnd = stream.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return 0;
    }
    const SipDatagram header{stream.left(headerEnd + 4)};
    QByteArray length = header.HeaderValue("Content-Length", "l");
    // A missing Content-Length reads as 0, meaning no body. For example, with headerEnd 100 and
    // Content-Length 20, total is 124, and 0 is returned until 124 bytes are buffered.
    const qsizetype total = headerEnd + 4 + length.toLongLong();
    return stream.size() >= total ? total : 0;
}

}  // namespace

QByteArray SipDatagram::StartLine() const {
    // With no CRLF, indexOf gives -1 and left(-1) returns the whole message.
    return bytes.left(bytes.indexOf("\r\n"));
}

int SipDatagram::Status() const {
    const QList<QByteArray> words = StartLine().split(' ');
    // "SIP/2.0 180 Ringing" gives 180. Requests do not start with "SIP/", so they give 0.
    return words.size() >= 2 && words[0].startsWith("SIP/") ? words[1].toInt() : 0;
}

QByteArray SipDatagram::Method() const {
    // Responses give an empty method.
    return Status() == 0 ? StartLine().split(' ').value(0) : QByteArray();
}

QByteArray SipDatagram::HeaderLine(const QByteArray& name, const QByteArray& compact) const {
    // mid(1) skips the start line.
    for (const QByteArray& line : Lines(bytes).mid(1)) {
        if (IsHeaderNamed(line, name, compact)) {
            return line.trimmed();
        }
    }
    return {};
}

QByteArray SipDatagram::HeaderLines(const QByteArray& name, const QByteArray& compact) const {
    QList<QByteArray> found;
    for (const QByteArray& line : Lines(bytes).mid(1)) {
        if (IsHeaderNamed(line, name, compact)) {
            found.append(line.trimmed());
        }
    }
    // Repeated headers, such as several Via lines, are kept in order, one per CRLF-separated line.
    // The result is empty when there are none.
    return found.join("\r\n");
}

QByteArray SipDatagram::HeaderValue(const QByteArray& name, const QByteArray& compact) const {
    const QByteArray line = HeaderLine(name, compact);
    // When the header is absent the line is empty, indexOf gives -1, and mid(0) of it stays empty.
    return line.mid(line.indexOf(':') + 1).trimmed();
}

RawSipPeer::RawSipPeer(int enginePort) : enginePort_(enginePort) {
    // Port 0 lets the system choose, and Port reports the port it chose.
    socket_.bind(QHostAddress::LocalHost, 0);
}

RawSipPeer::RawSipPeer(const OverStream& stream)
    : server_(std::make_unique<QTcpServer>()),
      transport_(stream.transport),
      shownPort_(stream.shownPort) {
    server_->listen(QHostAddress::LocalHost, stream.port);
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(),
                     [this] { Accept(); });
}

void RawSipPeer::Accept() {
    while (QTcpSocket* next = server_->nextPendingConnection()) {
        ++connections_;
        // Every accepted connection feeds DrainStream, but Send uses a connection only once a
        // REGISTER arrives over it.
        QObject::connect(next, &QTcpSocket::readyRead, next, [this, next] { DrainStream(next); });
    }
}

bool RawSipPeer::Disconnected() const {
    return !connection_ || connection_->state() != QAbstractSocket::ConnectedState;
}

void RawSipPeer::DrainStream(QTcpSocket* connection) {
    // Each connection keeps its own buffer, so partial messages from two connections never mix.
    QByteArray& unframed = unframed_[connection];
    unframed += connection->readAll();
    while (const qsizetype length = FirstMessageLength(unframed)) {
        const QByteArray message = unframed.left(length);
        unframed.remove(0, length);
        if (!message.trimmed().isEmpty()) {
            Take(connection, message);
        }
    }
}

// The provider's part: each REGISTER is answered at once, and is no answer the tests look for.
// The connection the dialer registered over is the one the peer speaks over.
void RawSipPeer::Take(QTcpSocket* connection, const QByteArray& message) {
    const SipDatagram received{message};
    if (received.Method() == "REGISTER") {
        // A REGISTER over a new connection moves Send to it, and [remote_port] follows the
        // dialer's new source port.
        connection_ = connection;
        enginePort_ = connection->peerPort();
        Send(Answer(received, 200, "OK",
                    received.HeaderLine("Contact", "m") + "\r\nExpires: 3600\r\n"));
        return;
    }
    // Over streams, REGISTERs never reach received_. UDP does not come through here, so there
    // every datagram is recorded.
    received_.append(received);
}

QByteArray RawSipPeer::SwapTransport(QByteArray message) const {
    if (transport_.isEmpty()) {
        return message;
    }
    // Blanks and folds may stand around the slashes (RFC 4475's tortuous INVITE has them).
    static const QRegularExpression kSentProtocol(
        QStringLiteral("SIP\\s*/\\s*2\\.0\\s*/\\s*([A-Z]{3})"));
    QRegularExpressionMatchIterator matches =
        kSentProtocol.globalMatch(QString::fromLatin1(message));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QByteArray named = match.captured(1).toLatin1();
        // UDP and transport_ swap both ways. With "TCP", "SIP/2.0/UDP" becomes TCP, "SIP/2.0/TCP"
        // becomes UDP, and other names stay as they are.
        const QByteArray swapped = named == "UDP"        ? transport_
                                   : named == transport_ ? "UDP"
                                                         : named;
        message.replace(match.capturedStart(1), 3, swapped);
    }
    return message;
}

QString RawSipPeer::Address() const {
    return QStringLiteral("127.0.0.1:%1").arg(Port());
}

quint16 RawSipPeer::Port() const {
    if (server_) {
        // A nonzero shownPort_ makes Address advertise a port other than the one listened on.
        return shownPort_ != 0 ? shownPort_ : server_->serverPort();
    }
    return socket_.localPort();
}

QByteArray RawSipPeer::Fill(const QByteArray& message, const SipDatagram* answered) const {
    QByteArray filled = message;
    filled.replace("[local_ip]", "127.0.0.1")
        .replace("[local_port]", QByteArray::number(Port()))
        .replace("[remote_ip]", "127.0.0.1")
        .replace("[remote_port]", QByteArray::number(enginePort_));
    // Placeholders are filled first, so the Via a template spells out also gets its transport
    // swapped.
    filled = SwapTransport(filled);
    if (answered != nullptr) {
        for (const auto& [name, compact] : {std::pair<QByteArray, QByteArray>{"Via", "v"},
                                            {"From", "f"},
                                            {"To", "t"},
                                            {"Call-ID", "i"},
                                            {"CSeq", {}}}) {
            // "[last_Via:]" becomes every Via line of the answered request. CSeq has no compact
            // form, so its compact name is empty.
            filled.replace("[last_" + name + ":]", answered->HeaderLines(name, compact));
        }
    }
    return filled;
}

void RawSipPeer::Send(const QByteArray& datagram) {
    if (server_) {
        // Over streams, anything sent before a REGISTER has arrived is dropped.
        if (connection_) {
            connection_->write(datagram);
            connection_->flush();
        }
        return;
    }
    // Datagrams go to enginePort_, so it must be set before sending.
    socket_.writeDatagram(datagram, QHostAddress::LocalHost, static_cast<quint16>(enginePort_));
}

void RawSipPeer::Drain() {
    if (server_) {
        // Reads every accepted socket directly, picking up data even when no readyRead has been
        // handled yet.
        for (QTcpSocket* connection : server_->findChildren<QTcpSocket*>()) {
            DrainStream(connection);
        }
        return;
    }
    while (socket_.hasPendingDatagrams()) {
        received_.append({socket_.receiveDatagram().data()});
    }
}

const QList<SipDatagram>& RawSipPeer::Received() {
    // Each call drains first, so the list only grows between calls.
    Drain();
    return received_;
}

QList<SipDatagram> RawSipPeer::ResponsesFor(const QByteArray& callId) {
    QList<SipDatagram> responses;
    for (const SipDatagram& datagram : Received()) {
        if (datagram.Status() != 0 && datagram.CallId() == callId) {
            responses.append(datagram);
        }
    }
    return responses;
}

std::optional<SipDatagram> RawSipPeer::WaitFor(
    const std::function<bool(const SipDatagram&)>& matches, int milliseconds,
    const std::function<bool()>& giveUp) {
    // seen persists across polls, so each message is tested once. Matching starts at index 0, so
    // messages that came before the call count too.
    qsizetype seen = 0;
    std::optional<SipDatagram> found;
    // Whether it came is what `found` holds.
    (void)QTest::qWaitFor(
        [&] {
            const QList<SipDatagram>& all = Received();
            for (; seen < all.size() && !found; ++seen) {
                if (matches(all[seen])) {
                    found = all[seen];
                }
            }
            // giveUp ends the wait early, leaving found empty.
            return found.has_value() || (giveUp && giveUp());
        },
        milliseconds);
    return found;
}

std::optional<SipDatagram> RawSipPeer::WaitForRequest(const QByteArray& method) {
    return WaitFor([&method](const SipDatagram& datagram) { return datagram.Method() == method; });
}

bool RawSipPeer::EngineAnswersOptions() {
    // Over a stream the dialer closed, the probe goes over the next one it opens; one sent just
    // as the connection closed goes again over the next.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Over streams, waits up to 30 s for the dialer to open a connection.
        if (server_ && Disconnected() &&
            !QTest::qWaitFor([this] { return !Disconnected(); }, 30000)) {
            return false;
        }
        // A QPointer turns null if the socket is destroyed, so the check in connectionLost catches
        // both a replaced and a deleted connection.
        const QPointer<QTcpSocket> sentOver = connection_;
        // Each probe gets its own Call-ID and branch, so an answer to an earlier probe cannot
        // satisfy this one.
        const QByteArray callId = "probe-" + QByteArray::number(++probes_) + "@127.0.0.1";
        Send(
            Fill("OPTIONS sip:probe@[remote_ip]:[remote_port] SIP/2.0\r\n"
                 "Via: SIP/2.0/UDP [local_ip]:[local_port];branch=z9hG4bKprobe" +
                 QByteArray::number(probes_) +
                 "\r\n"
                 "From: <sip:probe@[local_ip]:[local_port]>;tag=probe\r\n"
                 "To: <sip:probe@[remote_ip]:[remote_port]>\r\n"
                 "Call-ID: " +
                 callId +
                 "\r\n"
                 "CSeq: 1 OPTIONS\r\nMax-Forwards: 70\r\nContent-Length: 0\r\n\r\n"));
        const auto answered = [&callId](const SipDatagram& datagram) {
            return datagram.Status() == 200 && datagram.CallId() == callId;
        };
        const auto connectionLost = [&] {
            return server_ && (connection_ != sentOver || Disconnected());
        };
        if (WaitFor(answered, 30000, connectionLost)) {
            return true;
        }
        // A timeout while the connection is still up means no answer came, so only a lost
        // connection earns the second attempt.
        if (!connectionLost()) {
            return false;
        }
    }
    return false;
}

QByteArray RawSipPeer::Answer(const SipDatagram& request, int status, const QByteArray& reason,
                              const QByteArray& extra) const {
    QByteArray to = request.HeaderLine("To", "t");
    if (!to.contains(";tag=")) {
        // A To line that has no tag gets one, such as ";tag=peer200" for status 200. An existing
        // tag is kept.
        to += ";tag=peer" + QByteArray::number(status);
    }
    // extra must end each of its lines with CRLF, because Content-Length: 0 follows it directly.
    return "SIP/2.0 " + QByteArray::number(status) + " " + reason + "\r\n" +
           request.HeaderLines("Via", "v") + "\r\n" + request.HeaderLine("From", "f") + "\r\n" +
           to + "\r\n" + request.HeaderLine("Call-ID", "i") + "\r\n" + request.HeaderLine("CSeq") +
           "\r\n" + extra + "Content-Length: 0\r\n\r\n";
}

QByteArray RawSipPeer::AckFor(const QByteArray& invite, const SipDatagram& response) const {
    const SipDatagram sent{invite};
    QByteArray cseq = sent.HeaderValue("CSeq");
    // "314 INVITE" becomes "314 ACK", keeping the number.
    cseq = cseq.left(cseq.indexOf(' ')) + " ACK";
    // Only the method is replaced, so "INVITE sip:bob@h SIP/2.0" becomes "ACK sip:bob@h SIP/2.0".
    // To comes from the response so that it carries its tag.
    return sent.StartLine().replace(0, sent.Method().size(), "ACK") + "\r\n" +
           sent.HeaderLine("Via", "v") + "\r\n" + sent.HeaderLine("From", "f") + "\r\n" +
           response.HeaderLine("To", "t") + "\r\n" + sent.HeaderLine("Call-ID", "i") +
           "\r\nCSeq: " + cseq + "\r\nMax-Forwards: 70\r\nContent-Length: 0\r\n\r\n";
}

QByteArray SipFixture(const QString& relativePath) {
    QFile file(QStringLiteral(NORVEXA_TEST_FIXTURES "/sip/") + relativePath);
    // A fixture that cannot be opened yields an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
