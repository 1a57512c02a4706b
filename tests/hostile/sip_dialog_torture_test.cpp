#include <optional>
#include <string>
#include <vector>

#include "hostile/hostile_sip.h"
#include "hostile/raw_sip_peer.h"

// Short episodes in which every message alone is one the engine takes, and the episode ends the
// process: answers to the dialer's call that give the engine a second dialog with the identity
// of the first, a second answer from a forked call, and a message folded onto a tab that the
// engine's reader fails on and then trips over when the next one arrives. After each the engine
// still answers OPTIONS, and the window logs in at a well-behaved provider and calls.
namespace {

// A session description answering or offering PCMU on a port of 127.0.0.1 nobody listens on.
QByteArray Sdp() {
    return "v=0\r\n"
           "o=provider 1 1 IN IP4 127.0.0.1\r\n"
           "s=provider\r\n"
           "c=IN IP4 127.0.0.1\r\n"
           "t=0 0\r\n"
           "m=audio 29000 RTP/AVP 0\r\n"
           "a=rtpmap:0 PCMU/8000\r\n"
           "a=sendrecv\r\n";
}

// A message of the start line, the header lines (each ending in CRLF) and a body of SDP.
QByteArray Message(const QByteArray& startLine, const QByteArray& headerLines,
                   const QByteArray& body = {}) {
    const QByteArray type = body.isEmpty() ? QByteArray() : "Content-Type: application/sdp\r\n";
    return startLine + "\r\n" + headerLines + type +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The tag of a From or To line; empty when it has none.
QByteArray TagOf(const QByteArray& line) {
    const qsizetype at = line.indexOf(";tag=");
    return at < 0 ? QByteArray() : line.mid(at + 5).split(';').value(0).trimmed();
}

// `line` ("To: <sip:...>;tag=x") under another field name and with the tag `tag`.
QByteArray Readdressed(const QByteArray& line, const QByteArray& name, const QByteArray& tag) {
    QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
    const qsizetype oldTag = value.indexOf(";tag=");
    if (oldTag >= 0) {
        value.truncate(oldTag);
    }
    return name + ": " + value + (tag.isEmpty() ? QByteArray() : ";tag=" + tag);
}

// The message with its Via folded onto a line of its own that starts with a tab, as SIP allows.
QByteArray WithTheViaFoldedOntoATab(QByteArray message) {
    return message.replace("\r\nVia: ", "\r\nVia:\r\n\t");
}

// An answer to the dialer's INVITE: the provider's, or one with the Call-ID or the From tag of
// another call.
struct Answer {
    int status = 200;
    QByteArray toTag = "callee";
    QByteArray callId = {};   // the INVITE's when empty
    QByteArray fromTag = {};  // the INVITE's when empty
};

QByteArray AnswerTo(const RawSipPeer& provider, const SipDatagram& invite, const Answer& answer) {
    const QByteArray from = invite.HeaderLine("From", "f");
    const QByteArray fromTag = answer.fromTag.isEmpty() ? TagOf(from) : answer.fromTag;
    const QByteArray lines =
        invite.HeaderLines("Via", "v") + "\r\n" + Readdressed(from, "From", fromTag) + "\r\n" +
        Readdressed(invite.HeaderLine("To", "t"), "To", answer.toTag) + "\r\n" +
        "Call-ID: " + (answer.callId.isEmpty() ? invite.CallId() : answer.callId) + "\r\n" +
        invite.HeaderLine("CSeq") + "\r\n" +
        provider.Fill("Contact: <sip:callee@[local_ip]:[local_port]>\r\n");
    const QByteArray reason = answer.status == 200 ? "OK" : "Session Progress";
    return Message("SIP/2.0 " + QByteArray::number(answer.status) + " " + reason, lines, Sdp());
}

class DialogTorture : public HostileSipTest {
  protected:
    // Logs the window in at `provider`, which grants the registration.
    void LogInAt(RawSipPeer& provider) {
        StartWindow("alice", "secret", provider.Address());
        Click(ctl::kRegisterButton);
        const auto registration = provider.WaitForRequest("REGISTER");
        ASSERT_TRUE(registration) << "no REGISTER reached the provider";
        provider.SetEnginePort(EngineSipPort());
        provider.Send(
            provider.Answer(*registration, 200, "OK",
                            registration->HeaderLine("Contact", "m") + ";expires=600\r\n"));
        ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Ready to call..."; }))
            << Text(ctl::kStatusLabel).toStdString();
    }

    // Dials at `provider` and returns the INVITE.
    std::optional<SipDatagram> Dial(RawSipPeer& provider) {
        window->SetText(ctl::kNumberEdit, "5551234");
        Click(ctl::kPickupButton);
        auto invite = provider.WaitForRequest("INVITE");
        EXPECT_TRUE(invite) << "no INVITE reached the provider";
        return invite;
    }

    // Waits for the dialer to acknowledge the answer of the callee that tagged it `toTag`.
    static bool AcknowledgedBy(RawSipPeer& provider, const QByteArray& toTag) {
        return provider
            .WaitFor([&toTag](const SipDatagram& datagram) {
                return datagram.Method() == "ACK" && TagOf(datagram.HeaderLine("To", "t")) == toTag;
            })
            .has_value();
    }

    // The provider ends the call the dialer placed with `invite`, answered by the callee that
    // tagged it `toTag`, and the window shows no call any more.
    void ProviderEndsTheCall(RawSipPeer& provider, const SipDatagram& invite,
                             const QByteArray& toTag) {
        const QByteArray from = invite.HeaderLine("From", "f");
        const QByteArray bye = Message(
            provider.Fill("BYE sip:alice@[remote_ip]:[remote_port] SIP/2.0"),
            provider.Fill(
                "Via: SIP/2.0/UDP [local_ip]:[local_port];branch=z9hG4bKprovider-bye\r\n") +
                "Max-Forwards: 70\r\n" + Readdressed(invite.HeaderLine("To", "t"), "From", toTag) +
                "\r\n" + Readdressed(from, "To", TagOf(from)) + "\r\nCall-ID: " + invite.CallId() +
                "\r\nCSeq: 1 BYE\r\n");
        provider.Send(bye);
        EXPECT_TRUE(provider.WaitFor([](const SipDatagram& datagram) {
            return datagram.Status() == 200 && datagram.HeaderValue("CSeq") == "1 BYE";
        })) << "the dialer did not answer the provider's BYE";
        EXPECT_TRUE(WaitFor([&] { return !ConnectedOrCallingOut(window->dialer().phase()); }))
            << Text(ctl::kCallStatusLabel).toStdString();
        ExpectNoCallInProgress();
    }

    // Hangs up what may be left of the call, answering the CANCEL or BYE as a provider would.
    void EndTheCall(RawSipPeer& provider, const SipDatagram& invite) {
        if (!ConnectedOrCallingOut(window->dialer().phase())) {
            return;
        }
        Click(ctl::kHangupLoggedInButton);
        const auto ending = provider.WaitFor([&invite](const SipDatagram& datagram) {
            return (datagram.Method() == "CANCEL" || datagram.Method() == "BYE") &&
                   datagram.CallId() == invite.CallId();
        });
        if (ending) {
            provider.Send(provider.Answer(*ending, 200, "OK"));
            if (ending->Method() == "CANCEL") {
                provider.Send(provider.Answer(invite, 487, "Request Terminated"));
            }
        }
        EXPECT_TRUE(WaitFor([&] { return !ConnectedOrCallingOut(window->dialer().phase()); }))
            << Text(ctl::kCallStatusLabel).toStdString();
    }

    // The engine still reads its socket, and the window logs in at a real provider and calls.
    void ExpectADialerThatStillCalls(RawSipPeer& provider) {
        EXPECT_TRUE(provider.EngineAnswersOptions()) << "the engine no longer answers";
        SippProcess wellBehaved(Scenario("provider_answers.xml"));
        ASSERT_TRUE(wellBehaved.Start()) << wellBehaved.Diagnostics();
        RegisterAgainAt(wellBehaved);
        PlaceAndEndACall(wellBehaved);
    }
};

// Answers to the dialer's INVITE, in order; the provider's own answer (tag "callee", the
// INVITE's Call-ID and From) comes last or first, as a provider retransmits it.
struct AnswerEpisode {
    std::string name;
    std::vector<Answer> beforeTheAck;
    std::vector<Answer> afterTheAck = {};
};

void PrintTo(const AnswerEpisode& episode, std::ostream* out) {
    *out << episode.name;
}

class AnswersCopiedFromAnotherCall : public DialogTorture,
                                     public ::testing::WithParamInterface<AnswerEpisode> {};

// The engine matches an answer to its INVITE by the Via's branch alone. One that does not carry
// the INVITE's Call-ID or From tag makes it start a second dialog, under the INVITE's Call-ID and
// tags, beside the one the ringing started; the next request in the call then finds both.
TEST_P(AnswersCopiedFromAnotherCall, LeaveOneCallTheProviderEnds) {
    RawSipPeer provider;
    ASSERT_NO_FATAL_FAILURE(LogInAt(provider));
    const auto invite = Dial(provider);
    ASSERT_TRUE(invite);
    for (const Answer& answer : GetParam().beforeTheAck) {
        provider.Send(AnswerTo(provider, *invite, answer));
    }
    ASSERT_TRUE(AcknowledgedBy(provider, "callee")) << "the dialer did not take the answer";
    for (const Answer& answer : GetParam().afterTheAck) {
        provider.Send(AnswerTo(provider, *invite, answer));
    }
    ProviderEndsTheCall(provider, *invite, "callee");
    ExpectADialerThatStillCalls(provider);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswersCopiedFromAnotherCall,
    ::testing::Values(AnswerEpisode{"AnAnswerWithAnotherCallIdAfterTheRinging",
                                    {{183}, {200, "callee", "another-call@127.0.0.1"}, {200}}},
                      AnswerEpisode{"AnAnswerWithAnotherFromTagAfterTheRinging",
                                    {{183}, {200, "callee", {}, "another-caller"}, {200}}},
                      AnswerEpisode{"ARingingWithAnotherCallId",
                                    {{183}, {183, "callee", "another-call@127.0.0.1"}, {200}}},
                      AnswerEpisode{"TheAnswerRepeatedWithAnotherCallId",
                                    {{200}},
                                    {{200, "callee", "another-call@127.0.0.1"}}}),
    [](const auto& info) { return info.param.name; });

// A forking provider lets two callees answer. The engine acknowledges the second and sends it a
// BYE of its own making; while that BYE waits for an answer, stopping the engine (closing the
// dialer) reports an error on it to a handler that finds no call behind it.
TEST_F(DialogTorture, ASecondAnswerFromAForkedCallLeavesADialerThatCloses) {
    RawSipPeer provider;
    ASSERT_NO_FATAL_FAILURE(LogInAt(provider));
    const auto invite = Dial(provider);
    ASSERT_TRUE(invite);
    provider.Send(AnswerTo(provider, *invite, {200, "callee"}));
    ASSERT_TRUE(AcknowledgedBy(provider, "callee")) << "the dialer did not take the answer";
    provider.Send(AnswerTo(provider, *invite, {200, "second-callee"}));
    ProviderEndsTheCall(provider, *invite, "callee");
    ExpectADialerThatStillCalls(provider);
    window.reset();
}

// SIP lets a header field go on over lines that start with a space or a tab. The engine's parser
// fails on the tab yet hands its reader a message, which the reader neither keeps nor forgets:
// it is freed behind the reader's back, and the next message from the same peer (here the
// retransmission every UDP sender makes of an unanswered message) makes the reader free it
// again. Folded or not, the message says the same and is answered the same.
TEST_F(DialogTorture, ARequestFoldedOntoATabIsAnsweredThoughSentTwice) {
    RawSipPeer caller;
    ASSERT_NO_FATAL_FAILURE(LogInAt(caller));
    const QByteArray options = WithTheViaFoldedOntoATab(
        Message(caller.Fill("OPTIONS sip:alice@[remote_ip]:[remote_port] SIP/2.0"),
                caller.Fill("Via: SIP/2.0/UDP [local_ip]:[local_port];branch=z9hG4bKfolded\r\n"
                            "Max-Forwards: 70\r\n"
                            "From: <sip:555@[local_ip]:[local_port]>;tag=caller\r\n"
                            "To: <sip:alice@[remote_ip]:[remote_port]>\r\n"
                            "Call-ID: folded@127.0.0.1\r\n"
                            "CSeq: 1 OPTIONS\r\n"),
                Sdp()));
    caller.Send(options);
    caller.Send(options);
    EXPECT_TRUE(caller.WaitFor([](const SipDatagram& datagram) {
        return datagram.Status() == 200 && datagram.CallId() == "folded@127.0.0.1";
    })) << "the folded OPTIONS went unanswered";
    ExpectADialerThatStillCalls(caller);
}

TEST_F(DialogTorture, AnAnswerFoldedOntoATabConnectsTheCallThoughSentTwice) {
    RawSipPeer provider;
    ASSERT_NO_FATAL_FAILURE(LogInAt(provider));
    const auto invite = Dial(provider);
    ASSERT_TRUE(invite);
    const QByteArray answer = WithTheViaFoldedOntoATab(AnswerTo(provider, *invite, {200}));
    provider.Send(answer);
    provider.Send(answer);
    EXPECT_TRUE(AcknowledgedBy(provider, "callee")) << "the dialer did not take the answer";
    ASSERT_TRUE(provider.EngineAnswersOptions()) << "the engine no longer answers";
    EndTheCall(provider, *invite);
    ExpectADialerThatStillCalls(provider);
}

}  // namespace
