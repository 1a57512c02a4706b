#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "hostile/hostile_sip.h"
#include "hostile/raw_sip_peer.h"
#include "hostile/sip_torture_messages.h"

// The torture messages of SIP (our own, written after RFC 4475's) and every message that once
// crashed, wedged or spun the dialer, thrown at the real window on the real engine. After each
// the engine still answers OPTIONS and the window shows no call; once per run a call goes out.
namespace {

class SipTorture : public HostileSipTest {
  protected:
    void SetUp() override {
        provider = std::make_unique<SippProcess>(Scenario("provider_answers.xml"));
        ASSERT_TRUE(provider->Start()) << provider->Diagnostics();
        RegisterAt(*provider);
    }

    // Sends the message of `c` from `peer` and checks what came of it, leaving no call behind.
    void Replay(RawSipPeer& peer, const TortureCase& c) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(NORVEXA_TEST_FIXTURES "/sip/") + c.file))
            << c.file.toStdString();
        const QByteArray message = peer.Fill(SipFixture(c.file));
        const QByteArray callId = SipDatagram{message}.CallId();
        peer.Send(message);
        if (c.expect == Expect::Rings) {
            RefuseTheCall(peer, c.caller, message, callId);
        } else if (c.expect == Expect::Answered) {
            const auto answer = peer.WaitFor([&callId](const SipDatagram& datagram) {
                return datagram.Status() >= 200 && datagram.CallId() == callId;
            });
            ASSERT_TRUE(answer) << "no final response";
            EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), answer->Status()),
                      c.statuses.end())
                << answer->StartLine().toStdString();
        }
        ASSERT_TRUE(peer.EngineAnswersOptions()) << "the engine no longer answers";
        for (const SipDatagram& response : peer.ResponsesFor(callId)) {
            if (c.expect == Expect::RefusedOrDropped) {
                EXPECT_GE(response.Status(), 400) << response.StartLine().toStdString();
            }
            EXPECT_NE(c.expect, Expect::Ignored) << response.StartLine().toStdString();
        }
        if (c.expect == Expect::Survives && Text(ctl::kCallStatusLabel).startsWith("Incoming")) {
            RefuseTheCall(peer, {}, message, callId);
        }
        ExpectOnlyAnswersTo(peer, callId);
        ExpectNoCallInProgress();
        EXPECT_EQ(Text(ctl::kStatusLabel), "Ready to call...");
    }

    // Nothing answered anything but the message (the first of its datagram) and the probes.
    static void ExpectOnlyAnswersTo(RawSipPeer& peer, const QByteArray& callId) {
        for (const SipDatagram& datagram : peer.Received()) {
            if (!datagram.CallId().startsWith("probe-")) {
                EXPECT_EQ(datagram.CallId(), callId) << datagram.bytes.toStdString();
            }
        }
    }

    std::unique_ptr<SippProcess> provider;
};

class EachTortureMessage : public SipTorture, public ::testing::WithParamInterface<TortureCase> {};

TEST_P(EachTortureMessage, IsAnsweredAsAUserAgentShouldAndLeavesTheDialerWhole) {
    RawSipPeer peer(EngineSipPort());
    Replay(peer, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Messages, EachTortureMessage, ::testing::ValuesIn(AllTortureMessages()),
                         [](const auto& info) { return info.param.name; });

// The engine once closed its channel to a caller on an empty datagram, and a retransmission of
// the caller's INVITE then met the freed channel.
TEST_F(SipTorture, AnEmptyDatagramAmongRetransmissionsClosesNothing) {
    RawSipPeer peer(EngineSipPort());
    const QByteArray invite = peer.Fill(SipFixture("torture/escapes-in-uris.sip"));
    peer.Send(invite);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Incoming...I have spaces"; }));
    peer.Send({});
    ASSERT_TRUE(peer.EngineAnswersOptions());
    peer.Send(invite);
    ASSERT_TRUE(peer.EngineAnswersOptions()) << "the engine no longer answers";
    RefuseTheCall(peer, {}, invite, SipDatagram{invite}.CallId());
    ExpectNoCallInProgress();
}

TEST_F(SipTorture, AllInARowLeaveADialerThatStillCalls) {
    for (const TortureCase& c : AllTortureMessages()) {
        RawSipPeer peer(EngineSipPort());
        Replay(peer, c);
        if (HasFatalFailure()) {
            return;
        }
    }
    PlaceAndEndACall(*provider);
}

}  // namespace
