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

}  // namespace

TEST(EngineSecureTransport, RegistersAndCallsOverTcpWithNothingOverUdp) {
    RtpReceiver media;
    SippOptions options = ProviderOptions("provider_answers.xml", media);
    options.transport = SippTransport::Tcp;
    SippProcess provider(options);
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, Using(SipTransport::Tcp, MediaEncryption::Off));
    ASSERT_TRUE(engine.Started());
    EXPECT_EQ(engine.Engine().LocalSipPort(), 0) << "no UDP SIP port is open";

    auto profile = engine.Register("1004", "secret", provider.Address());
    ASSERT_TRUE(profile) << provider.Diagnostics();
    auto session = engine.Call(profile, "sip:555@" + provider.Address());
    ASSERT_TRUE(session);
    ASSERT_TRUE(WaitUntil([&] {
        return engine.Events().FirstSessionIn(SessionState::Connected) != nullptr;
    })) << provider.Diagnostics();
    // Unencrypted, the media is seen as the silence it is: the check the SRTP test relies on.
    ASSERT_TRUE(WaitUntil([&] { return media.ClearSilencePackets() > 0; }));
    ASSERT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
    ASSERT_TRUE(WaitUntil(
        [&] { return engine.Events().FirstSessionIn(SessionState::Disconnected) != nullptr; }));
    EXPECT_TRUE(provider.Messages().contains("SIP/2.0/TCP")) << provider.Diagnostics();
    EXPECT_TRUE(provider.Messages().contains(QRegularExpression("BYE sip:[^\\n]*transport=TCP")))
        << provider.Diagnostics();
}

TEST(EngineSecureTransport, RegistersOverTlsWithATrustedCertificate) {
    RtpReceiver media;
    SippOptions options = ProviderOptions("provider_answers.xml", media);
    options.transport = SippTransport::Tcp;
    SippProcess provider(options);
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    TlsFront front(provider.Port(), ServerCertificate::Valid);
    ASSERT_TRUE(front.Start()) << front.Diagnostics();
    EngineHarness engine(
        {}, 20s, Using(SipTransport::Tls, MediaEncryption::Off, front.TrustedCertificates()));
    ASSERT_TRUE(engine.Started());

    ASSERT_TRUE(engine.Register("1004", "secret", front.Address()))
        << provider.Diagnostics() << front.Diagnostics();
    EXPECT_TRUE(provider.Messages().contains("SIP/2.0/TLS")) << provider.Diagnostics();
}

// A certificate the dialer cannot trust ends the registration for good with that reason, and
// nothing reaches the provider in clear or over another transport.
class UntrustedCertificate : public testing::TestWithParam<ServerCertificate> {};

TEST_P(UntrustedCertificate, EndsTheRegistrationNamingTheCertificate) {
    RtpReceiver media;
    SippOptions options = ProviderOptions("provider_answers.xml", media);
    options.transport = SippTransport::Tcp;
    SippProcess provider(options);
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    TlsFront front(provider.Port(), GetParam());
    ASSERT_TRUE(front.Start()) << front.Diagnostics();
    EngineHarness engine(
        {}, 20s, Using(SipTransport::Tls, MediaEncryption::Off, front.TrustedCertificates()));
    ASSERT_TRUE(engine.Started());

    ASSERT_TRUE(engine.EnableProfile("1004", "secret", front.Address()));
    ASSERT_TRUE(WaitUntil([&] { return engine.Events().registrations.size() >= 2; }))
        << front.Diagnostics();
    const auto& events = engine.Events().registrations;
    EXPECT_EQ(events[1].state, RegistrationState::Rejected);
    EXPECT_EQ(events[1].statusCode, rtc::kUnverifiedServerCertificate);
    EXPECT_FALSE(HasState(engine.Events().RegistrationStates(), RegistrationState::Registered));
    EXPECT_FALSE(provider.Messages().contains("REGISTER")) << provider.Diagnostics();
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

    auto profile = engine.Register("1004", "secret", provider.Address());
    ASSERT_TRUE(profile) << provider.Diagnostics();
    auto session = engine.Call(profile, "sip:555@" + provider.Address());
    ASSERT_TRUE(session);
    ASSERT_TRUE(WaitUntil([&] { return media.PacketCount() >= 25; })) << provider.Diagnostics();
    EXPECT_EQ(media.ClearSilencePackets(), 0);
    EXPECT_TRUE(provider.Messages().contains("RTP/SAVP")) << provider.Diagnostics();
    session->Terminate(rtc::TerminateReason::Normal);
    ASSERT_TRUE(WaitUntil(
        [&] { return engine.Events().FirstSessionIn(SessionState::Disconnected) != nullptr; }));
}

TEST(EngineSecureTransport, MandatorySrtpFailsACallTheFarEndWillNotEncrypt) {
    RtpReceiver media;
    SippProcess provider(ProviderOptions("provider_answers.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine({}, 20s, Using(SipTransport::Udp, MediaEncryption::Mandatory));
    ASSERT_TRUE(engine.Started());

    auto profile = engine.Register("1004", "secret", provider.Address());
    ASSERT_TRUE(profile) << provider.Diagnostics();
    auto session = engine.Call(profile, "sip:555@" + provider.Address());
    ASSERT_TRUE(session);
    ASSERT_TRUE(WaitUntil([&] {
        return engine.Events().FirstSessionIn(SessionState::Disconnected) != nullptr;
    })) << provider.Diagnostics();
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
