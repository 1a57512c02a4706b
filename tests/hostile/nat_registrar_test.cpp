/*
 * Drives the real dialer against a raw UDP peer acting as its registrar, whose 200 OK rewrites
 * each bare ";rport" in the Via to report another received address and port. The test expects the
 * dialer to send a second REGISTER whose Contact carries that reported address and port. Once that
 * REGISTER is answered, the status reads ready and the dialer sends keep-alives to the registrar.
 */
#include "hostile/raw_sip_peer.h"
#include "support/real_engine_window.h"

using namespace std::chrono_literals;

namespace {

// A registrar that sees the dialer through a NAT: its answers report, in the Via's received and
// rport, another address and port than the dialer's own.
class RegistrarBehindNat : public RealEngineWindowTest {
  protected:
    RegistrarBehindNat()
        : RealEngineWindowTest([](EngineOptions& options) { options.keepAlivePeriod = 500ms; }) {}

    QByteArray AnswerAsSeenThroughNat(const SipDatagram& request) {
        QByteArray answer = registrar.Answer(
            request, 200, "OK",
            "Contact: " + request.HeaderValue("Contact", "m") + ";expires=600\r\nExpires: 600\r\n");
        // Every ";rport" in the answer is replaced, so this only takes effect because the
        // request's Via has one, which the test asserts before sending.
        answer.replace(";rport", ";received=203.0.113.7;rport=40000");
        return answer;
    }

    std::string Seen() {
        QByteArrayList all;
        for (const SipDatagram& datagram : registrar.Received()) {
            all.append(datagram.bytes);
        }
        return all.join("\n---\n").toStdString();
    }

    RawSipPeer registrar;
};

TEST_F(RegistrarBehindNat, TheContactTakesThePublicAddressAndKeepAlivesHoldTheMapping) {
    StartWindow("alice", "secret", registrar.Address());
    // The engine's SIP port must be set before the first Send, because UDP answers go to that
    // port.
    registrar.SetEnginePort(EngineSipPort());
    Click(ctl::kRegisterButton);

    const auto first = registrar.WaitForRequest("REGISTER");
    ASSERT_TRUE(first) << Seen();
    ASSERT_TRUE(first->HeaderValue("Via", "v").contains(";rport")) << Seen();
    registrar.Send(AnswerAsSeenThroughNat(*first));

    const auto corrected = registrar.WaitFor([](const SipDatagram& datagram) {
        return datagram.Method() == "REGISTER" &&
               datagram.HeaderValue("Contact", "m").contains("@203.0.113.7:40000");
    });
    ASSERT_TRUE(corrected) << Seen();
    registrar.Send(AnswerAsSeenThroughNat(*corrected));
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Ready to call..."; }))
        << Text(ctl::kStatusLabel).toStdString() << Seen();

    // An empty line over UDP, at the period set for this test.
    EXPECT_TRUE(registrar.WaitFor([](const SipDatagram& datagram) {
        // A keep-alive is bytes that are not empty but trim to nothing, such as a lone CRLF or a
        // double CRLF.
        return !datagram.bytes.isEmpty() && datagram.bytes.trimmed().isEmpty();
    })) << Seen();
}

}  // namespace
