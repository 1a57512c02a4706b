/*
 * Runs Kamailio as a throwaway registrar and proxy for tests that use real SIP. Start makes the
 * certificates, picks free ports, writes tls.cfg and kamailio.cfg into a temporary folder, and
 * launches Kamailio under `timeout`. It then waits until the TCP and TLS ports accept connections.
 * The ports, the lifetime setting and the far end's port are all fixed into the configuration when
 * it is written, so CloseIdleConnectionsAfter only takes effect before Start. Any problems along
 * the way, the certificate problems and Kamailio's merged output are gathered by Diagnostics.
 */
#include "support/kamailio_proxy.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "support/process_group.h"
#include "support/sipp_process.h"

namespace {

// Bounds both the process's start and the wait for it to listen.
constexpr int kStartBoundMs = 30000;
constexpr int kStopBoundMs = 5000;
// Passed to `timeout`, which ends Kamailio after this many seconds even when the test never stops
// it, and kills it 5 seconds after that if it is still running.
constexpr int kRunBoundSeconds = 300;
// Written into the configuration as mpath, where each loadmodule line looks for its .so file.
constexpr const char* kModules = "/usr/lib/x86_64-linux-gnu/kamailio/modules/";

// Two free TCP ports of 127.0.0.1, held together so that they differ.
std::pair<quint16, quint16> TwoFreeTcpPorts() {
    // Both servers stay listening until the pair is taken, so the system cannot hand out the same
    // port twice; the ports are released on return, ready for Kamailio to bind.
    QTcpServer first;
    QTcpServer second;
    if (!first.listen(QHostAddress::LocalHost, 0) || !second.listen(QHostAddress::LocalHost, 0)) {
        // Either listen failing gives both zeros, so checking the TCP port alone in Start also
        // covers the TLS port.
        return {0, 0};
    }
    return {first.serverPort(), second.serverPort()};
}

// The routing: REGISTER is saved with the address and connection it came from; a new call
// goes to a registered user through that connection, or else to the far end; requests within
// a call follow the Route set. The dialer's Contact is marked with the connection it spoke
// over (a Contact alias), since it listens on no TCP or TLS port of its own.
constexpr const char* kRouting = R"(
request_route {
    xlog("L_NOTICE", "$rm $ru over $proto\n$rb\n");
    if (!mf_process_maxfwd_header("10")) {
        sl_send_reply("483", "Too Many Hops");
        exit;
    }
    force_rport();
    if (is_method("REGISTER")) {
        fix_nated_register();
        save("location");
        exit;
    }
    if (proto == TLS || proto == TCP) {
        add_contact_alias();
    }
    if (has_totag()) {
        if (loose_route()) {
            handle_ruri_alias();
            t_relay();
        } else if (is_method("ACK") && t_check_trans()) {
            t_relay();
        } else {
            sl_send_reply("404", "Not Here");
        }
        exit;
    }
    if (is_method("CANCEL")) {
        if (t_check_trans()) {
            t_relay();
        }
        exit;
    }
    record_route();
    if (!lookup("location")) {
        $du = "sip:127.0.0.1:FAR_END_PORT";
    }
    t_relay();
}

onreply_route {
    xlog("L_NOTICE", "$rs $rm over $proto\n$rb\n");
    if (proto == TLS || proto == TCP) {
        add_contact_alias();
    }
}
)";

// Gives an empty string when the file cannot be opened, such as before Kamailio has written its
// log.
QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// True only when the file opened and every byte was written.
bool WriteFile(const QString& path, const QString& contents) {
    QFile file(path);
    const QByteArray bytes = contents.toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// directory_ is declared before certificates_, so the temporary folder already exists when the
// certificates are given its path.
KamailioProxy::KamailioProxy(quint16 farEndPort, ServerCertificate certificate)
    : farEndPort_(farEndPort), certificates_(certificate, directory_.path()) {}

// Stopping on destruction keeps a failed or early-returning test from leaving Kamailio running.
KamailioProxy::~KamailioProxy() {
    Stop();
}

QString KamailioProxy::UdpAddress() const {
    return QStringLiteral("127.0.0.1:%1").arg(udpPort_);
}

QString KamailioProxy::TcpAddress() const {
    return QStringLiteral("127.0.0.1:%1").arg(tcpPort_);
}

QString KamailioProxy::TlsAddress() const {
    return QStringLiteral("127.0.0.1:%1").arg(tlsPort_);
}

bool KamailioProxy::WriteConfiguration() {
    // Neither side checks the peer's certificate, so the test's own authority is needed only by
    // the client that trusts it.
    const QString tls = QStringLiteral(
                            "[server:default]\nmethod = TLSv1.2+\nverify_certificate = no\n"
                            "require_certificate = no\nprivate_key = %1\ncertificate = %2\n\n"
                            "[client:default]\nverify_certificate = no\nrequire_certificate = no\n")
                            .arg(certificates_.Key(), certificates_.Certificate());
    // The placeholders are UDP, TCP and TLS port, module path and idle lifetime; with the default
    // 120 seconds the line reads tcp_connection_lifetime=120.
    QString configuration =
        QStringLiteral(
            "#!KAMAILIO\ndebug=2\nlog_stderror=yes\nchildren=2\ntcp_children=2\n"
            "disable_sctp=yes\nauto_aliases=no\nenable_tls=yes\ntcp_connection_lifetime=%5\n"
            "listen=udp:127.0.0.1:%1\nlisten=tcp:127.0.0.1:%2\nlisten=tls:127.0.0.1:%3\n"
            "alias=\"127.0.0.1:%1\"\nalias=\"127.0.0.1:%2\"\nalias=\"127.0.0.1:%3\"\n"
            "mpath=\"%4\"\n")
            .arg(udpPort_)
            .arg(tcpPort_)
            .arg(tlsPort_)
            .arg(kModules)
            .arg(connectionLifetime_.count());
    // Each module the routing uses (transactions, record-route, location, nathelper and the rest)
    // is loaded before the modparam and routing lines that refer to it.
    for (const char* module : {"tls", "tm", "sl", "rr", "pv", "maxfwd", "usrloc", "registrar",
                               "textops", "siputils", "xlog", "nathelper"}) {
        configuration += QStringLiteral("loadmodule \"%1.so\"\n").arg(module);
    }
    configuration += QStringLiteral(
                         "modparam(\"tls\", \"config\", \"%1\")\n"
                         "modparam(\"usrloc\", \"db_mode\", 0)\n"
                         "modparam(\"nathelper\", \"received_avp\", \"$avp(received)\")\n"
                         "modparam(\"registrar\", \"received_avp\", \"$avp(received)\")\n")
                         .arg(directory_.filePath("tls.cfg"));
    configuration += QString(kRouting).replace("FAR_END_PORT", QString::number(farEndPort_));
    // The TLS file is written first, since kamailio.cfg names it; a failure of either write makes
    // Start fail.
    return WriteFile(directory_.filePath("tls.cfg"), tls) &&
           WriteFile(directory_.filePath("kamailio.cfg"), configuration);
}

// Only TCP and TLS are probed, since a UDP port gives no connection to wait for; each port has 200
// ms to accept.
bool KamailioProxy::Listening() const {
    for (const quint16 port : {tcpPort_, tlsPort_}) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (!probe.waitForConnected(200)) {
            return false;
        }
    }
    return true;
}

bool KamailioProxy::Start() {
    // The certificates must exist before the configuration that points to them is written.
    if (!directory_.isValid() || !certificates_.Make()) {
        return false;
    }
    udpPort_ = FreeLoopbackUdpPort();
    std::tie(tcpPort_, tlsPort_) = TwoFreeTcpPorts();
    if (udpPort_ == 0 || tcpPort_ == 0 || !WriteConfiguration()) {
        problems_ += "no free ports or configuration\n";
        return false;
    }
    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(directory_.path());
    // Output and errors go to one file, which Log reads back and Diagnostics includes.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardOutputFile(directory_.filePath("kamailio.log"));
    // In the foreground, logging to its output; `timeout` leads its process group and passes
    // SIGTERM on to it.
    process_->start("timeout", {"--kill-after=5", QString::number(kRunBoundSeconds), "kamailio",
                                "-DD", "-E", "-f", directory_.filePath("kamailio.cfg"), "-Y",
                                directory_.path(), "-m", "32", "-M", "4"});
    if (!process_->waitForStarted(kStartBoundMs)) {
        problems_ += "kamailio did not start\n";
        return false;
    }
    // Fails when Kamailio exits, for example over a bad configuration, or when it does not listen
    // within the bound.
    return QTest::qWaitFor([this] { return process_->state() == QProcess::Running && Listening(); },
                           kStartBoundMs);
}

void KamailioProxy::Stop() {
    // Nothing to stop when Start never got as far as creating the process.
    if (process_) {
        StopProcessGroup(*process_, kStopBoundMs);
    }
}

QString KamailioProxy::Log() const {
    return ReadFile(directory_.filePath("kamailio.log"));
}

std::string KamailioProxy::Diagnostics() const {
    // Certificate problems come first, then this class's own notes, then Kamailio's log under a
    // separator.
    return (certificates_.Problems() + problems_ + "--- kamailio\n" + Log()).toStdString();
}
