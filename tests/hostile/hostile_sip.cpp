/*
 * Implements the helpers that HostileSipTest's cases share to drive the real window against SIPp
 * peers. They build scenario options, log in, check the window is idle, place a call and refuse an
 * incoming one. Each helper waits on window text through WaitFor and attaches the window's text,
 * and the peer's diagnostics where a peer is at hand, to any failure.
 */
#include "hostile/hostile_sip.h"

SippOptions HostileSipTest::Scenario(const QString& name) {
    SippOptions options;
    options.scenario = SippProcess::Scenario(name);
    // Each scenario gets its own free loopback UDP port for media, so peers running side by side
    // do not clash.
    options.keys = {{"rtp_port", QString::number(FreeLoopbackUdpPort())}};
    return options;
}

SippOptions HostileSipTest::CallerScenario(const QString& name) const {
    SippOptions options = Scenario(name);
    // The caller dials the engine's SIP port on loopback, and calls = 1 makes it place a single
    // call.
    options.remote = QStringLiteral("127.0.0.1:%1").arg(EngineSipPort());
    options.calls = 1;
    return options;
}

void HostileSipTest::RegisterAt(const SippProcess& registrar) {
    StartWindow("alice", "secret", registrar.Address());
    Click(ctl::kRegisterButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Ready to call..."; }))
        << Text(ctl::kStatusLabel).toStdString() << registrar.Diagnostics();
    platform.journal.Clear();  // what start-up showed (a machine without a sound card, say)
}

void HostileSipTest::RegisterAgainAt(const SippProcess& provider) {
    // Only the domain changes; the user name and password stay as the earlier login left them.
    window->dialer().credentials().sipDomain = provider.Address();
    Click(ctl::kRegisterButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Ready to call..."; }))
        << Text(ctl::kStatusLabel).toStdString() << provider.Diagnostics();
    EXPECT_TRUE(window->dialer().registered());
}

void HostileSipTest::ExpectNoCallInProgress() {
    EXPECT_EQ(window->dialer().phase(), CallPhase::Idle);
    // A running duration timer would mean the window still counts an ended call.
    EXPECT_FALSE(DurationTimer(window->dialer()).isActive());
    EXPECT_TRUE(Text(ctl::kDurationLabel).isEmpty());
}

void HostileSipTest::PlaceAndEndACall(const SippProcess& provider) {
    window->SetText(ctl::kNumberEdit, "5551234");
    Click(ctl::kPickupButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Connected..."; }))
        << Text(ctl::kCallStatusLabel).toStdString() << provider.Diagnostics();
    EXPECT_EQ(window->dialer().phase(), CallPhase::Connected);
    Click(ctl::kHangupLoggedInButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; }))
        << Text(ctl::kCallStatusLabel).toStdString() << provider.Diagnostics();
    ExpectNoCallInProgress();
}

void HostileSipTest::RefuseTheCall(RawSipPeer& peer, const QString& caller,
                                   const QByteArray& invite, const QByteArray& callId) {
    if (!caller.isNull()) {
        const QString announcement = QStringLiteral("Incoming...") + caller;
        ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == announcement; }))
            << Text(ctl::kCallStatusLabel).toStdString();
    }
    Click(ctl::kHangupLoggedInButton);
    // Waits for the 486 Busy Here that the refusal sends, matching it by Call-ID so that other
    // traffic reaching the peer is ignored.
    const auto busy = peer.WaitFor([&callId](const SipDatagram& datagram) {
        return datagram.Status() == 486 && datagram.CallId() == callId;
    });
    ASSERT_TRUE(busy) << "the refusal did not reach the caller";
    // SIP requires an ACK for the 486; without it the engine's INVITE transaction keeps
    // retransmitting the response.
    peer.Send(peer.AckFor(invite, *busy));
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; }))
        << Text(ctl::kCallStatusLabel).toStdString();
}
