#include "hostile/raw_sip_peer.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QTest>

namespace {

// The start line and the header lines, each folded line joined to the one it continues.
QList<QByteArray> Lines(const QByteArray& message) {
    const qsizetype end = message.indexOf("\r\n\r\n");
    QList<QByteArray> lines;
    for (QByteArray line : message.left(end < 0 ? message.size() : end).split('\n')) {
        line.chop(line.endsWith('\r') ? 1 : 0);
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
    if (colon <= 0) {
        return false;
    }
    const QByteArray written = line.left(colon).trimmed().toLower();
    return written == name.toLower() || (!compact.isEmpty() && written == compact.toLower());
}

}  // namespace

QByteArray SipDatagram::StartLine() const {
    return bytes.left(bytes.indexOf("\r\n"));
}

int SipDatagram::Status() const {
    const QList<QByteArray> words = StartLine().split(' ');
    return words.size() >= 2 && words[0].startsWith("SIP/") ? words[1].toInt() : 0;
}

QByteArray SipDatagram::Method() const {
    return Status() == 0 ? StartLine().split(' ').value(0) : QByteArray();
}

QByteArray SipDatagram::HeaderLine(const QByteArray& name, const QByteArray& compact) const {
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
    return found.join("\r\n");
}

QByteArray SipDatagram::HeaderValue(const QByteArray& name, const QByteArray& compact) const {
    const QByteArray line = HeaderLine(name, compact);
    return line.mid(line.indexOf(':') + 1).trimmed();
}

RawSipPeer::RawSipPeer(int enginePort) : enginePort_(enginePort) {
    socket_.bind(QHostAddress::LocalHost, 0);
}

QString RawSipPeer::Address() const {
    return QStringLiteral("127.0.0.1:%1").arg(Port());
}

QByteArray RawSipPeer::Fill(const QByteArray& message, const SipDatagram* answered) const {
    QByteArray filled = message;
    filled.replace("[local_ip]", "127.0.0.1")
        .replace("[local_port]", QByteArray::number(Port()))
        .replace("[remote_ip]", "127.0.0.1")
        .replace("[remote_port]", QByteArray::number(enginePort_));
    if (answered != nullptr) {
        for (const auto& [name, compact] : {std::pair<QByteArray, QByteArray>{"Via", "v"},
                                            {"From", "f"},
                                            {"To", "t"},
                                            {"Call-ID", "i"},
                                            {"CSeq", {}}}) {
            filled.replace("[last_" + name + ":]", answered->HeaderLines(name, compact));
        }
    }
    return filled;
}

void RawSipPeer::Send(const QByteArray& datagram) {
    socket_.writeDatagram(datagram, QHostAddress::LocalHost, static_cast<quint16>(enginePort_));
}

void RawSipPeer::Drain() {
    while (socket_.hasPendingDatagrams()) {
        received_.append({socket_.receiveDatagram().data()});
    }
}

const QList<SipDatagram>& RawSipPeer::Received() {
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
    const std::function<bool(const SipDatagram&)>& matches, int milliseconds) {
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
            return found.has_value();
        },
        milliseconds);
    return found;
}

std::optional<SipDatagram> RawSipPeer::WaitForRequest(const QByteArray& method) {
    return WaitFor([&method](const SipDatagram& datagram) { return datagram.Method() == method; });
}

bool RawSipPeer::EngineAnswersOptions() {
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
    return WaitFor([&callId](const SipDatagram& datagram) {
               return datagram.Status() == 200 && datagram.CallId() == callId;
           })
        .has_value();
}

QByteArray RawSipPeer::Answer(const SipDatagram& request, int status, const QByteArray& reason,
                              const QByteArray& extra) const {
    QByteArray to = request.HeaderLine("To", "t");
    if (!to.contains(";tag=")) {
        to += ";tag=peer" + QByteArray::number(status);
    }
    return "SIP/2.0 " + QByteArray::number(status) + " " + reason + "\r\n" +
           request.HeaderLines("Via", "v") + "\r\n" + request.HeaderLine("From", "f") + "\r\n" +
           to + "\r\n" + request.HeaderLine("Call-ID", "i") + "\r\n" + request.HeaderLine("CSeq") +
           "\r\n" + extra + "Content-Length: 0\r\n\r\n";
}

QByteArray RawSipPeer::AckFor(const QByteArray& invite, const SipDatagram& response) const {
    const SipDatagram sent{invite};
    QByteArray cseq = sent.HeaderValue("CSeq");
    cseq = cseq.left(cseq.indexOf(' ')) + " ACK";
    return sent.StartLine().replace(0, sent.Method().size(), "ACK") + "\r\n" +
           sent.HeaderLine("Via", "v") + "\r\n" + sent.HeaderLine("From", "f") + "\r\n" +
           response.HeaderLine("To", "t") + "\r\n" + sent.HeaderLine("Call-ID", "i") +
           "\r\nCSeq: " + cseq + "\r\nMax-Forwards: 70\r\nContent-Length: 0\r\n\r\n";
}

QByteArray SipFixture(const QString& relativePath) {
    QFile file(QStringLiteral(NORVEXA_TEST_FIXTURES "/sip/") + relativePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
