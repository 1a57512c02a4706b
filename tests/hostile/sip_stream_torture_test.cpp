#include <QFileInfo>
#include <QTcpServer>
#include <algorithm>
#include <memory>

#include "hostile/hostile_sip.h"
#include "hostile/raw_sip_peer.h"
#include "hostile/sip_torture_messages.h"
#include "support/tls_front.h"

// The torture, hostile and crashing messages over the connection the dialer keeps to its
// provider, over TCP and over TLS: the provider's side sends each, and after each the dialer
// still answers OPTIONS there, or over the next connection it opens when the gate ended one it
// could not cut into messages. A call goes out at the end.
namespace {

constexpr qsizetype kLargestStreamMessage = 65000;

// `message` as a stream carries it: its body as long as its Content-Length says. A length
// lying high would take what comes next for its body, and the bytes past a length lying low
// would start the next message.
QByteArray AsAStreamCarriesIt(const QByteArray& message) {
    const qsizetype headerEnd = message.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return message;
    }
    bool isNumber = false;
    const qsizetype claimed = SipDatagram{message.left(headerEnd + 4)}
                                  .HeaderValue("Content-Length", "l")
                                  .toLongLong(&isNumber);
    if (!isNumber || claimed < 0 || headerEnd + 4 + claimed > kLargestStreamMessage) {
        return message;
    }
    const QByteArray cut = message.left(headerEnd + 4 + claimed);
    return cut + QByteArray(headerEnd + 4 + claimed - cut.size(), ' ');
}

quint16 FreeLoopbackTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class SipStreamTorture : public HostileSipTest, public testing::WithParamInterface<SipTransport> {
  protected:
    SipStreamTorture()
        : HostileSipTest([](EngineOptions& options) {
              options.transport = GetParam();
              if (GetParam() == SipTransport::Tls) {
                  options.trustedCertificates = front->TrustedCertificates();
              }
          }) {}

    // One TLS front for the suite, handing its connections to the port each test's peer
    // listens on: the engine is to trust its authority before the window exists.
    static void SetUpTestSuite() {
        backendPort = FreeLoopbackTcpPort();
        front = std::make_unique<TlsFront>(ServerCertificate::Valid);
        frontStarted = front->Start(backendPort);
    }
    static void TearDownTestSuite() { front.reset(); }

    void SetUp() override {
        const bool overTls = GetParam() == SipTransport::Tls;
        ASSERT_TRUE(!overTls || frontStarted) << front->Diagnostics();
        peer = overTls ? std::make_unique<RawSipPeer>(OverStream{backendPort, "TLS", front->Port()})
                       : std::make_unique<RawSipPeer>(OverStream{});
        ASSERT_NE(peer->Port(), 0);
        StartWindow("alice", "secret", peer->Address());
        Click(ctl::kRegisterButton);
        ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Ready to call..."; }))
            << Text(ctl::kStatusLabel).toStdString() << (overTls ? front->Diagnostics() : "");
        EXPECT_EQ(peer->Connections(), 1);
        platform.journal.Clear();
    }

    // Sends the message of `c` and checks that the dialer took it as a user agent should, or
    // at least survived it, leaving no call behind.
    void Replay(const TortureCase& c) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(NORVEXA_TEST_FIXTURES "/sip/") + c.file))
            << c.file.toStdString();
        const QByteArray filled = peer->Fill(SipFixture(c.file));
        const QByteArray message = AsAStreamCarriesIt(filled);
        const QByteArray callId = SipDatagram{message}.CallId();
        const int connections = peer->Connections();
        peer->Send(message);
        if (c.expect == Expect::Rings) {
            RefuseTheCall(*peer, c.caller, message, callId);
        } else if (c.expect == Expect::Answered && message == filled) {
            // Answered on the connection, as in a datagram; unless the gate could not tell
            // where the message ends and ended the connection.
            const auto answer = peer->WaitFor(
                [&](const SipDatagram& received) {
                    return received.Status() >= 200 && received.CallId() == callId;
                },
                30000, [&] { return peer->Disconnected() || peer->Connections() > connections; });
            if (answer) {
                EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), answer->Status()),
                          c.statuses.end())
                    << answer->StartLine().toStdString();
            } else {
                EXPECT_TRUE(peer->Disconnected() || peer->Connections() > connections)
                    << "no final response";
            }
        }
        ASSERT_TRUE(peer->EngineAnswersOptions()) << "the engine no longer answers";
        if (Text(ctl::kCallStatusLabel).startsWith("Incoming")) {
            RefuseTheCall(*peer, {}, message, callId);
        }
        ExpectNoCallInProgress();
        EXPECT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Ready to call..."; }))
            << Text(ctl::kStatusLabel).toStdString();
    }

    // Calls 5551234 at the peer, which answers; hangs up once the window shows the call.
    void PlaceAndEndACall() {
        window->SetText(ctl::kNumberEdit, "5551234");
        Click(ctl::kPickupButton);
        const auto invite = peer->WaitForRequest("INVITE");
        ASSERT_TRUE(invite) << "no INVITE reached the provider";
        static constexpr char kSdp[] =
            "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
            "m=audio 40000 RTP/AVP 0\r\n";
        const QByteArray contact = "<sip:5551234@" + peer->Address().toLatin1() + ";transport=" +
                                   (GetParam() == SipTransport::Tls ? "tls" : "tcp") + ">";
        QByteArray ok = peer->Answer(
            *invite, 200, "OK", "Contact: " + contact + "\r\nContent-Type: application/sdp\r\n");
        ok.replace("Content-Length: 0\r\n\r\n",
                   "Content-Length: " + QByteArray::number(sizeof kSdp - 1) + "\r\n\r\n" + kSdp);
        peer->Send(ok);
        ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Connected..."; }))
            << Text(ctl::kCallStatusLabel).toStdString();
        ASSERT_TRUE(peer->WaitForRequest("ACK"));
        Click(ctl::kHangupLoggedInButton);
        const auto bye = peer->WaitForRequest("BYE");
        ASSERT_TRUE(bye) << "no BYE reached the provider";
        peer->Send(peer->Answer(*bye, 200, "OK"));
        ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; }))
            << Text(ctl::kCallStatusLabel).toStdString();
        ExpectNoCallInProgress();
    }

    static inline quint16 backendPort = 0;
    static inline std::unique_ptr<TlsFront> front;
    static inline bool frontStarted = false;
    std::unique_ptr<RawSipPeer> peer;
};

TEST_P(SipStreamTorture, AllInARowLeaveADialerThatStillCalls) {
    for (const TortureCase& c : AllTortureMessages()) {
        Replay(c);
        if (HasFatalFailure()) {
            return;
        }
    }
    PlaceAndEndACall();
}

// A message that comes in pieces (a header cut in its middle, a body cut short of its end)
// reaches the engine once whole: the call rings, on the one connection.
TEST_P(SipStreamTorture, AMessageArrivingInPiecesIsTakenOnceWhole) {
    const QByteArray invite = peer->Fill(SipFixture("torture/escapes-in-uris.sip"));
    const qsizetype headerEnd = invite.indexOf("\r\n\r\n");
    peer->Send(invite.left(headerEnd / 2));
    peer->Send(invite.mid(headerEnd / 2, headerEnd / 2 + 10));
    peer->Send(invite.mid(headerEnd + 10));
    RefuseTheCall(*peer, "I have spaces", invite, SipDatagram{invite}.CallId());
    ASSERT_TRUE(peer->EngineAnswersOptions());
    EXPECT_EQ(peer->Connections(), 1);
}

INSTANTIATE_TEST_SUITE_P(Transports, SipStreamTorture,
                         testing::Values(SipTransport::Tcp, SipTransport::Tls),
                         [](const auto& info) {
                             return info.param == SipTransport::Tcp ? "Tcp" : "Tls";
                         });

}  // namespace
