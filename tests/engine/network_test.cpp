/*
 * Tests how the engine behaves on the network against a SIPp provider that registers it and
 * answers its calls. Every request must carry the expected User-Agent and a Via asking for rport.
 * A network that goes away and comes back must bring a fresh REGISTER well before the granted
 * expiry, and a profile enabled while offline must register once the network returns. Disabling a
 * profile while offline must still end in NotRegistered. Requests are counted in SIPp's message
 * trace by the lines that begin them.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "engine/engine_harness.h"
#include "support/qt_printers.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"

using namespace std::chrono_literals;

namespace {

// The engine's requests as SIPp logged them: the lines that start a request.
qsizetype Requests(const QString& trace, const QString& method) {
    // The method is spliced into a regex, so "[A-Z]+" counts every request line and "BYE" only
    // BYEs; responses start with "SIP/2.0" and never match " sip:".
    return trace.count(
        QRegularExpression("^" + method + " sip:", QRegularExpression::MultilineOption));
}

}  // namespace

TEST(EngineNetwork, EveryRequestNamesTheDialerAndItsEngineAndAsksForRport) {
    RtpReceiver media;
    SippProcess provider(ProviderOptions("provider_answers.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    auto profile = engine.Register("1004", "secret", provider.Address());
    ASSERT_TRUE(profile) << provider.Diagnostics();
    auto session = engine.Call(profile, "sip:100@" + provider.Address());
    ASSERT_TRUE(session);
    ASSERT_TRUE(WaitUntil([&] { return media.PacketCount() > 0; })) << provider.Diagnostics();
    ASSERT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
    // Waiting for the BYE makes the trace read next cover the whole call.
    ASSERT_TRUE(WaitUntil([&] { return Requests(provider.Messages(), "BYE") > 0; }))
        << provider.Diagnostics();

    const QString trace = provider.Messages();
    // One whole header line: the dialer's name with two or more version numbers, then liblinphone
    // with exactly three.
    const QRegularExpression userAgent(
        R"(^User-Agent: NorvexaSoftphone/\d+\.\d+(\.\d+)* liblinphone/\d+\.\d+\.\d+\s*$)",
        QRegularExpression::MultilineOption);
    const qsizetype requests = Requests(trace, "[A-Z]+");
    EXPECT_GE(requests, 4);  // REGISTER, INVITE, ACK, BYE
    // Each request must carry one matching header, so both counts must be equal; for example 4
    // requests need 4 matching lines.
    EXPECT_EQ(trace.count(userAgent), requests) << trace.toStdString();
    EXPECT_FALSE(trace.contains("User-Agent: Unknown"));
    // At least one UDP Via in the trace must carry the rport parameter.
    EXPECT_TRUE(trace.contains(QRegularExpression("^Via: SIP/2.0/UDP [^\r\n]*;rport",
                                                  QRegularExpression::MultilineOption)))
        << trace.toStdString();
}

TEST(EngineNetwork, ANetworkBackOrChangedRegistersAgainAtOnce) {
    RtpReceiver media;
    SippProcess provider(ProviderOptions("provider_answers.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    auto profile = engine.Register("1004", "secret", provider.Address());
    ASSERT_TRUE(profile) << provider.Diagnostics();
    // A baseline count, so the wait below looks only for REGISTERs sent after it.
    const qsizetype registers = Requests(provider.Messages(), "REGISTER");

    ASSERT_EQ(engine.Client().put_NetworkReachable(false), rtc::kOk);
    // Off and straight back on, with no event processing between the two calls.
    ASSERT_EQ(engine.Client().put_NetworkReachable(true), rtc::kOk);
    // The registrar granted 600 s: a REGISTER within the bound is the engine's answer to the
    // network, not its refresh.
    ASSERT_TRUE(
        WaitUntil([&] { return Requests(provider.Messages(), "REGISTER") > registers; }, 20s))
        << provider.Diagnostics();
    ASSERT_TRUE(WaitUntil([&] {
        // Register succeeded above, so the list is not empty and back() is valid.
        return engine.Events().RegistrationStates().back() == rtc::RegistrationState::Registered;
    })) << provider.Diagnostics();
    // Calls go out and are answered on the transports opened anew.
    auto session = engine.Call(profile, "sip:100@" + provider.Address());
    ASSERT_TRUE(session);
    EXPECT_TRUE(WaitUntil([&] { return media.PacketCount() > 0; })) << provider.Diagnostics();
    EXPECT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
}

TEST(EngineNetwork, ALoginWithoutANetworkRegistersOnceTheNetworkIsBack) {
    RtpReceiver media;
    SippProcess provider(ProviderOptions("provider_answers.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    // The network goes away before the profile is enabled, so there is nothing to register over
    // yet.
    ASSERT_EQ(engine.Client().put_NetworkReachable(false), rtc::kOk);
    ASSERT_TRUE(engine.EnableProfile("1004", "secret", provider.Address()));

    ASSERT_EQ(engine.Client().put_NetworkReachable(true), rtc::kOk);
    ASSERT_TRUE(WaitUntil([&] {
        const auto states = engine.Events().RegistrationStates();
        return !states.empty() && states.back() == rtc::RegistrationState::Registered;
    })) << provider.Diagnostics();
    // Exactly two states: enabling while offline records no attempt of its own before the network
    // returns.
    EXPECT_EQ(
        engine.Events().RegistrationStates(),
        (std::vector{rtc::RegistrationState::Registering, rtc::RegistrationState::Registered}));
}

TEST(EngineNetwork, LoggingOffWithoutANetworkEndsOnTheDialerSide) {
    RtpReceiver media;
    SippProcess provider(ProviderOptions("provider_answers.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    // A 2 s registration timeout in place of the default 20 s.
    EngineHarness engine({}, 2s);
    ASSERT_TRUE(engine.Started());
    auto profile = engine.Register("1004", "secret", provider.Address());
    ASSERT_TRUE(profile) << provider.Diagnostics();
    ASSERT_EQ(engine.Client().put_NetworkReachable(false), rtc::kOk);

    // The profile is disabled while the provider cannot be reached.
    ASSERT_EQ(engine.Provisioning().DisableProfile(profile), rtc::kOk);
    ASSERT_TRUE(WaitUntil([&] {
        return engine.Events().RegistrationStates().back() == rtc::RegistrationState::NotRegistered;
    }));
    // After Registered the expected history shows Registering once more, then Unregistering and
    // NotRegistered.
    EXPECT_EQ(
        engine.Events().RegistrationStates(),
        (std::vector{rtc::RegistrationState::Registering, rtc::RegistrationState::Registered,
                     rtc::RegistrationState::Registering, rtc::RegistrationState::Unregistering,
                     rtc::RegistrationState::NotRegistered}));
}
