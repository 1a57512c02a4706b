/*
 * Checks the engine's SIP signalling over TCP and TLS and its SRTP media encryption, against
 * scripted providers, a proxy with a scripted far end and a real SRTP-speaking peer. Each test
 * starts its servers, builds an engine harness with a transport and encryption tweak from `Using`,
 * then registers, calls and hangs up. Evidence comes from the proxy's and provider's logs, from
 * the engine's events and from an RTP receiver that counts packets and recognises clear silence.
 * TlsProvider puts a TLS front before a TCP provider so that certificate cases can be tried.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "engine/engine_harness.h"
#include "support/baresip_peer.h"
#include "support/kamailio_proxy.h"
#include "support/qt_printers.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"
#include "support/tls_front.h"

using namespace std::chrono_literals;
using rtc::RegistrationState;
using rtc::SessionState;

namespace {

// Returns a tweak that the harness applies to its options; it captures by value, so it stays valid
// after this call returns. With no certificates given, `trustedCertificates` is set empty.
std::function<void(EngineOptions&)> Using(SipTransport transport, MediaEncryption encryption,
                                          const QString& trustedCertificates = {}) {
    return [=](EngineOptions& options) {
        options.transport = transport;
        options.mediaEncryption = encryption;
        options.trustedCertificates = trustedCertificates;
    };
}

bool HasState(const std::vector<RegistrationState>& states, RegistrationState wanted) {
    return std::find(states.begin(), states.end(), wanted) != states.end();
}

// True once any recorded session event shows `state`; false if the wait gives up first.
bool Reached(EngineHarness& engine, SessionState state) {
    return WaitUntil([&] { return engine.Events().FirstSessionIn(state) != nullptr; });
}

// Takes and returns by value, so it can wrap a freshly built options object directly.
SippOptions OverTcp(SippOptions options) {
    options.transport = SippTransport::Tcp;
    return options;
}

// Registers with the provider at `address` and calls 555 there; null when either failed.
std::shared_ptr<rtc::Session> RegisterAndCall(EngineHarness& engine, const QString& address) {
    // Always user 1004 with password secret; the call goes to 555 at the same address it
    // registered with.
    auto profile = engine.Register("1004", "secret", address);
    return profile ? engine.Call(profile, "sip:555@" + address) : nullptr;
}

// A provider over TLS: SIPp over TCP behind a TLS front showing `certificate`.
struct TlsProvider {
    // `media` is declared before `sipp`, so it is constructed first and already exists when
    // `sipp`'s options refer to it; `front` comes last.
    explicit TlsProvider(ServerCertificate certificate)
        : sipp(OverTcp(ProviderOptions("provider_answers.xml", media))), front(certificate) {}

    // The front starts only if the provider did, and it forwards to the provider's TCP port.
    bool Start() { return sipp.Start() && front.Start(sipp.Port()); }
    std::string Diagnostics() const { return sipp.Diagnostics() + front.Diagnostics(); }
    // TLS signalling with media encryption off, trusting the certificates the front shows.
    std::function<void(EngineOptions&)> TrustingIt() const {
        return Using(SipTransport::Tls, MediaEncryption::Off, front.TrustedCertificates());
    }

    RtpReceiver media;
    SippProcess sipp;
    TlsFront front;
};

// Who ends a call: the dialer, or the far end behind the provider's proxy.
enum class HangsUp { Dialer, FarEnd };

struct StreamCallCase {
    SipTransport transport;
    HangsUp hangsUp;
};

// Prints, for example, "tls/far end hangs up" as the parameter's description.
std::ostream& operator<<(std::ostream& out, const StreamCallCase& c) {
    return out << (c.transport == SipTransport::Tls ? "tls" : "tcp") << "/"
               << (c.hangsUp == HangsUp::Dialer ? "dialer" : "far end") << " hangs up";
}

// Decoded audio of 16-bit samples at 8 kHz.
constexpr qint64 kOneSecondOfAudio = 16000;
// The far end's tone on the dialer's level scale (0..100); silence stays far below it.
constexpr long kToneHeard = 60;
// What baresip says once a call's media is encrypted.
const char* const kPeerEncrypts = "SRTP is Enabled";

// Returns the highest speaker level across all intensity events, or 0 if there is none; microphone
// levels are ignored.
long LoudestHeard(EngineHarness& engine) {
    long loudest = 0;
    for (const auto& level : engine.Events().intensities) {
        if (level.direction == rtc::AudioDevice::Speaker) {
            loudest = std::max(loudest, level.level);
        }
    }
    return loudest;
}

}  // namespace

// A whole call through a real registrar and proxy over a stream: the provider reaches the
// dialer, which listens on no port, through the connection it registered over.
class CallOverStream : public testing::TestWithParam<StreamCallCase> {};

TEST_P(CallOverStream, RunsFromRegistrationToHangUpOnTheOneConnection) {
    const auto [transport, hangsUp] = GetParam();
    RtpReceiver media;
    SippOptions farEndOptions = ProviderOptions(
        hangsUp == HangsUp::Dialer ? "far_end_answers.xml" : "far_end_answers_then_hangs_up.xml",
        media);
    // One call only, so the far end's script exits after it and its exit code can be checked.
    farEndOptions.calls = 1;
    SippProcess farEnd(farEndOptions);
    ASSERT_TRUE(farEnd.Start()) << farEnd.Diagnostics();
    // The proxy forwards calls to the far end's port.
    KamailioProxy proxy(farEnd.Port());
    ASSERT_TRUE(proxy.Start()) << proxy.Diagnostics();
    const QString address =
        transport == SipTransport::Tls ? proxy.TlsAddress() : proxy.TcpAddress();
    // The proxy's certificates are trusted even for TCP, where they are not used.
    EngineHarness engine({}, 20s,
                         Using(transport, MediaEncryption::Off, proxy.TrustedCertificates()));
    ASSERT_TRUE(engine.Started());

    auto session = RegisterAndCall(engine, address);
    ASSERT_TRUE(session) << proxy.Diagnostics();
    ASSERT_TRUE(Reached(engine, SessionState::Connected)) << proxy.Diagnostics();
    // Clear silence reaching the receiver shows the media flows, as the call is unencrypted.
    ASSERT_TRUE(WaitUntil([&] { return media.ClearSilencePackets() > 0; }));
    // In the FarEnd case the far end's script sends the BYE itself.
    if (hangsUp == HangsUp::Dialer) {
        ASSERT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
    }
    ASSERT_TRUE(Reached(engine, SessionState::Disconnected)) << proxy.Diagnostics();
    ASSERT_TRUE(farEnd.WaitForExit(30s)) << farEnd.Diagnostics();
    EXPECT_EQ(farEnd.ExitCode(), 0) << farEnd.Diagnostics() << proxy.Diagnostics();
    // Every request and answer of the dialer's crossed the one transport it was given.
    const QString protocol = transport == SipTransport::Tls ? "tls" : "tcp";
    // The proxy logs each message with the transport it came over, e.g. "INVITE sip:... over tls".
    for (const char* crossed : {"REGISTER sip:", "INVITE sip:", "ACK sip:"}) {
        EXPECT_TRUE(
            proxy.Log().contains(QRegularExpression(QString(crossed) + "[^\\n]* over " + protocol)))
            << crossed << "\n"
            << proxy.Diagnostics();
    }
    // When the dialer hangs up its BYE crosses as a request; otherwise what crosses is its 200
    // answer to the far end's BYE.
    const QString bye = hangsUp == HangsUp::Dialer ? "BYE sip:[^\\n]* over " : "200 BYE over ";
    EXPECT_TRUE(proxy.Log().contains(QRegularExpression(bye + protocol))) << proxy.Diagnostics();
}

INSTANTIATE_TEST_SUITE_P(EngineSecureTransport, CallOverStream,
                         testing::Values(StreamCallCase{SipTransport::Tls, HangsUp::Dialer},
                                         StreamCallCase{SipTransport::Tls, HangsUp::FarEnd},
                                         StreamCallCase{SipTransport::Tcp, HangsUp::FarEnd}));

TEST(EngineSecureTransport, RegistersAndCallsOverTcpWithNothingOverUdp) {
    RtpReceiver media;
    SippProcess provider(OverTcp(ProviderOptions("provider_answers.xml", media)));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, Using(SipTransport::Tcp, MediaEncryption::Off));
    ASSERT_TRUE(engine.Started());
    // A local SIP port of 0 is taken to mean that no UDP SIP port is open.
    EXPECT_EQ(engine.Engine().LocalSipPort(), 0) << "no UDP SIP port is open";

    auto session = RegisterAndCall(engine, provider.Address());
    ASSERT_TRUE(session) << provider.Diagnostics();
    ASSERT_TRUE(Reached(engine, SessionState::Connected)) << provider.Diagnostics();
    // Unencrypted, the media is seen as the silence it is: the check the SRTP test relies on.
    ASSERT_TRUE(WaitUntil([&] { return media.ClearSilencePackets() > 0; }));
    ASSERT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
    ASSERT_TRUE(Reached(engine, SessionState::Disconnected));
    // The Via header must name TCP, and the dialer's BYE must target a TCP address.
    EXPECT_TRUE(provider.Messages().contains("SIP/2.0/TCP")) << provider.Diagnostics();
    EXPECT_TRUE(provider.Messages().contains(QRegularExpression("BYE sip:[^\\n]*transport=TCP")))
        << provider.Diagnostics();
}

TEST(EngineSecureTransport, RegistersOverTlsWithATrustedCertificate) {
    TlsProvider provider(ServerCertificate::Valid);
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, provider.TrustingIt());
    ASSERT_TRUE(engine.Started());

    // The dialer registers with the front's address, never with the provider's.
    ASSERT_TRUE(engine.Register("1004", "secret", provider.front.Address()))
        << provider.Diagnostics();
    // The provider is reached over TCP, yet it sees TLS in the Via header because the dialer spoke
    // TLS to the front.
    EXPECT_TRUE(provider.sipp.Messages().contains("SIP/2.0/TLS")) << provider.Diagnostics();
}

// A certificate the dialer cannot trust ends the registration for good with that reason, and
// nothing reaches the provider in clear or over another transport.
class UntrustedCertificate : public testing::TestWithParam<ServerCertificate> {};

TEST_P(UntrustedCertificate, EndsTheRegistrationNamingTheCertificate) {
    // Runs once with a certificate for the wrong name and once with an expired one.
    TlsProvider provider(GetParam());
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, provider.TrustingIt());
    ASSERT_TRUE(engine.Started());

    // EnableProfile is used instead of Register because this registration must not succeed.
    ASSERT_TRUE(engine.EnableProfile("1004", "secret", provider.front.Address()));
    ASSERT_TRUE(WaitUntil([&] { return engine.Events().registrations.size() >= 2; }))
        << provider.Diagnostics();
    const auto& events = engine.Events().registrations;
    EXPECT_EQ(events[1].state, RegistrationState::Rejected);
    // The reason is the engine's own certificate code, not a SIP status.
    EXPECT_EQ(events[1].statusCode, rtc::kUnverifiedServerCertificate);
    EXPECT_FALSE(HasState(engine.Events().RegistrationStates(), RegistrationState::Registered));
    // Nothing, not even a first REGISTER, may reach the provider behind the front.
    EXPECT_FALSE(provider.sipp.Messages().contains("REGISTER")) << provider.Diagnostics();
}

INSTANTIATE_TEST_SUITE_P(EngineSecureTransport, UntrustedCertificate,
                         testing::Values(ServerCertificate::WrongName, ServerCertificate::Expired));

// Media is encrypted when the provider asks for it, and a call the far end will not encrypt
// fails rather than going out in clear.
TEST(EngineSecureTransport, MandatorySrtpEncryptsTheCallMedia) {
    RtpReceiver media;
    SippProcess provider(ProviderOptions("provider_answers_with_srtp.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, Using(SipTransport::Udp, MediaEncryption::Mandatory));
    ASSERT_TRUE(engine.Started());

    auto session = RegisterAndCall(engine, provider.Address());
    ASSERT_TRUE(session) << provider.Diagnostics();
    // 25 packets are collected before judging; with none of them clear silence, the media cannot
    // have gone out unencrypted.
    ASSERT_TRUE(WaitUntil([&] { return media.PacketCount() >= 25; })) << provider.Diagnostics();
    EXPECT_EQ(media.ClearSilencePackets(), 0);
    // The SDP must use the secure RTP profile.
    EXPECT_TRUE(provider.Messages().contains("RTP/SAVP")) << provider.Diagnostics();
    session->Terminate(rtc::TerminateReason::Normal);
    ASSERT_TRUE(Reached(engine, SessionState::Disconnected));
}

TEST(EngineSecureTransport, MandatorySrtpFailsACallTheFarEndWillNotEncrypt) {
    RtpReceiver media;
    // This script answers with no encryption offered.
    SippProcess provider(ProviderOptions("provider_answers.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, Using(SipTransport::Udp, MediaEncryption::Mandatory));
    ASSERT_TRUE(engine.Started());

    auto session = RegisterAndCall(engine, provider.Address());
    ASSERT_TRUE(session) << provider.Diagnostics();
    // The session must end without ever connecting.
    ASSERT_TRUE(Reached(engine, SessionState::Disconnected)) << provider.Diagnostics();
    EXPECT_FALSE(engine.Events().FirstSessionIn(SessionState::Connected));
    const auto& ended = engine.Events().sessions.back();
    // The last session event carries the reason the call ended.
    EXPECT_EQ(ended.statusCode, rtc::kMediaNotEncrypted);
    EXPECT_EQ(media.PacketCount(), 0) << "no media in clear";
}

TEST(EngineSecureTransport, MandatorySrtpRefusesACallerWhoOffersNoEncryption) {
    RtpReceiver callerMedia;
    EngineHarness engine({}, 20s, Using(SipTransport::Udp, MediaEncryption::Mandatory));
    ASSERT_TRUE(engine.Started());

    SippProcess caller(CallerOptions("caller_555_offers_no_encryption.xml", callerMedia, engine));
    ASSERT_TRUE(caller.Start()) << caller.Diagnostics();
    ASSERT_TRUE(caller.WaitForExit(30s)) << caller.Diagnostics();
    // Exit code 0 means the caller's script ran to its end, refusal included.
    EXPECT_EQ(caller.ExitCode(), 0) << caller.Diagnostics();
    // The refused call produces no session event at all.
    EXPECT_TRUE(engine.Events().sessions.empty()) << "the dialer never rings for it";
    EXPECT_EQ(callerMedia.PacketCount(), 0) << "no media in clear";
}

// SRTP against a far end that speaks it (baresip behind the provider's proxy): the call's
// media is encrypted when both sides agree to, in clear when optional SRTP meets a far end that
// offers none, and sound crosses both ways either way.
struct RealPeerSrtpCase {
    const char* name;
    MediaEncryption dialer;
    PeerEncryption peer;
    bool encrypted;
};

class SrtpWithRealPeer : public testing::TestWithParam<RealPeerSrtpCase> {};

TEST_P(SrtpWithRealPeer, EncryptsWhenBothAgreeAndCarriesSoundBothWays) {
    const RealPeerSrtpCase& c = GetParam();
    // The peer's encryption policy comes from the case.
    BaresipPeer peer(c.peer);
    ASSERT_TRUE(peer.Start()) << peer.Diagnostics();
    // The proxy forwards calls to the peer's port.
    KamailioProxy proxy(peer.Port());
    ASSERT_TRUE(proxy.Start()) << proxy.Diagnostics();
    EngineHarness engine({}, 20s, Using(SipTransport::Udp, c.dialer));
    ASSERT_TRUE(engine.Started());
    auto profile = engine.Register("1004", "secret", proxy.UdpAddress());
    ASSERT_TRUE(profile) << proxy.Diagnostics();

    auto session = engine.Call(profile, "sip:peer@" + proxy.UdpAddress());
    ASSERT_TRUE(session);
    ASSERT_TRUE(Reached(engine, SessionState::Connected))
        << proxy.Diagnostics() << peer.Diagnostics();
    // The far end decodes the dialer's audio; the dialer hears the far end's tone.
    EXPECT_TRUE(WaitUntil([&] { return peer.HeardAudioBytes() > kOneSecondOfAudio; }))
        << peer.Diagnostics();
    EXPECT_TRUE(WaitUntil([&] { return LoudestHeard(engine) >= kToneHeard; }))
        << "loudest " << LoudestHeard(engine);

    // `section` with index 1 keeps the text after the first "200 INVITE over udp", that is the
    // peer's answer and what follows it.
    const QString answer = proxy.Log().section("200 INVITE over udp", 1);
    // A crypto attribute in the answer must appear exactly when the case expects encryption.
    EXPECT_EQ(answer.contains("a=crypto:"), c.encrypted) << proxy.Diagnostics();
    EXPECT_EQ(peer.Log().contains(kPeerEncrypts), c.encrypted) << peer.Diagnostics();
    ASSERT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
    ASSERT_TRUE(Reached(engine, SessionState::Disconnected));
}

INSTANTIATE_TEST_SUITE_P(
    EngineSecureTransport, SrtpWithRealPeer,
    testing::Values(RealPeerSrtpCase{"MandatoryWithAnEncryptingPeer", MediaEncryption::Mandatory,
                                     PeerEncryption::Mandatory, true},
                    RealPeerSrtpCase{"OptionalWithAPeerThatAccepts", MediaEncryption::Optional,
                                     PeerEncryption::Offered, true},
                    RealPeerSrtpCase{"OptionalFallsBackToClear", MediaEncryption::Optional,
                                     PeerEncryption::None, false}),
    [](const auto& info) { return std::string(info.param.name); });
