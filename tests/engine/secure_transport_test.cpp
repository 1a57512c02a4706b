#include <gtest/gtest.h>

#include <QRegularExpression>

#include "engine/engine_harness.h"
#include "support/qt_printers.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"
#include "support/tls_front.h"

using namespace std::chrono_literals;
using rtc::RegistrationState;
using rtc::SessionState;

namespace {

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

bool Reached(EngineHarness& engine, SessionState state) {
    return WaitUntil([&] { return engine.Events().FirstSessionIn(state) != nullptr; });
}

SippOptions OverTcp(SippOptions options) {
    options.transport = SippTransport::Tcp;
    return options;
}

// Registers with the provider at `address` and calls 555 there; null when either failed.
std::shared_ptr<rtc::Session> RegisterAndCall(EngineHarness& engine, const QString& address) {
    auto profile = engine.Register("1004", "secret", address);
    return profile ? engine.Call(profile, "sip:555@" + address) : nullptr;
}

// A provider over TLS: SIPp over TCP behind a TLS front showing `certificate`.
struct TlsProvider {
    explicit TlsProvider(ServerCertificate certificate)
        : sipp(OverTcp(ProviderOptions("provider_answers.xml", media))), front(certificate) {}

    bool Start() { return sipp.Start() && front.Start(sipp.Port()); }
    std::string Diagnostics() const { return sipp.Diagnostics() + front.Diagnostics(); }
    std::function<void(EngineOptions&)> TrustingIt() const {
        return Using(SipTransport::Tls, MediaEncryption::Off, front.TrustedCertificates());
    }

    RtpReceiver media;
    SippProcess sipp;
    TlsFront front;
};

}  // namespace

TEST(EngineSecureTransport, RegistersAndCallsOverTcpWithNothingOverUdp) {
    RtpReceiver media;
    SippProcess provider(OverTcp(ProviderOptions("provider_answers.xml", media)));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, Using(SipTransport::Tcp, MediaEncryption::Off));
    ASSERT_TRUE(engine.Started());
    EXPECT_EQ(engine.Engine().LocalSipPort(), 0) << "no UDP SIP port is open";

    auto session = RegisterAndCall(engine, provider.Address());
    ASSERT_TRUE(session) << provider.Diagnostics();
    ASSERT_TRUE(Reached(engine, SessionState::Connected)) << provider.Diagnostics();
    // Unencrypted, the media is seen as the silence it is: the check the SRTP test relies on.
    ASSERT_TRUE(WaitUntil([&] { return media.ClearSilencePackets() > 0; }));
    ASSERT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
    ASSERT_TRUE(Reached(engine, SessionState::Disconnected));
    EXPECT_TRUE(provider.Messages().contains("SIP/2.0/TCP")) << provider.Diagnostics();
    EXPECT_TRUE(provider.Messages().contains(QRegularExpression("BYE sip:[^\\n]*transport=TCP")))
        << provider.Diagnostics();
}

TEST(EngineSecureTransport, RegistersOverTlsWithATrustedCertificate) {
    TlsProvider provider(ServerCertificate::Valid);
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, provider.TrustingIt());
    ASSERT_TRUE(engine.Started());

    ASSERT_TRUE(engine.Register("1004", "secret", provider.front.Address()))
        << provider.Diagnostics();
    EXPECT_TRUE(provider.sipp.Messages().contains("SIP/2.0/TLS")) << provider.Diagnostics();
}

// A certificate the dialer cannot trust ends the registration for good with that reason, and
// nothing reaches the provider in clear or over another transport.
class UntrustedCertificate : public testing::TestWithParam<ServerCertificate> {};

TEST_P(UntrustedCertificate, EndsTheRegistrationNamingTheCertificate) {
    TlsProvider provider(GetParam());
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, provider.TrustingIt());
    ASSERT_TRUE(engine.Started());

    ASSERT_TRUE(engine.EnableProfile("1004", "secret", provider.front.Address()));
    ASSERT_TRUE(WaitUntil([&] { return engine.Events().registrations.size() >= 2; }))
        << provider.Diagnostics();
    const auto& events = engine.Events().registrations;
    EXPECT_EQ(events[1].state, RegistrationState::Rejected);
    EXPECT_EQ(events[1].statusCode, rtc::kUnverifiedServerCertificate);
    EXPECT_FALSE(HasState(engine.Events().RegistrationStates(), RegistrationState::Registered));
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
    ASSERT_TRUE(WaitUntil([&] { return media.PacketCount() >= 25; })) << provider.Diagnostics();
    EXPECT_EQ(media.ClearSilencePackets(), 0);
    EXPECT_TRUE(provider.Messages().contains("RTP/SAVP")) << provider.Diagnostics();
    session->Terminate(rtc::TerminateReason::Normal);
    ASSERT_TRUE(Reached(engine, SessionState::Disconnected));
}

TEST(EngineSecureTransport, MandatorySrtpFailsACallTheFarEndWillNotEncrypt) {
    RtpReceiver media;
    SippProcess provider(ProviderOptions("provider_answers.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, Using(SipTransport::Udp, MediaEncryption::Mandatory));
    ASSERT_TRUE(engine.Started());

    auto session = RegisterAndCall(engine, provider.Address());
    ASSERT_TRUE(session) << provider.Diagnostics();
    ASSERT_TRUE(Reached(engine, SessionState::Disconnected)) << provider.Diagnostics();
    EXPECT_FALSE(engine.Events().FirstSessionIn(SessionState::Connected));
    const auto& ended = engine.Events().sessions.back();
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
    EXPECT_EQ(caller.ExitCode(), 0) << caller.Diagnostics();
    EXPECT_TRUE(engine.Events().sessions.empty()) << "the dialer never rings for it";
    EXPECT_EQ(callerMedia.PacketCount(), 0) << "no media in clear";
}
