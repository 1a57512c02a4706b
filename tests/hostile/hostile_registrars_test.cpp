#include <QElapsedTimer>

#include "hostile/hostile_sip.h"

namespace {

int RegisterCount(const SippProcess& registrar) {
    return static_cast<int>(registrar.Messages().count("REGISTER sip:"));
}

// A registrar that never lets the dialer register, and what the dialer says of it.
struct FailingRegistrar {
    const char* name;
    const char* scenario;
    const char* status;
};

void PrintTo(const FailingRegistrar& registrar, std::ostream* out) {
    *out << registrar.name;
}

class FailingRegistrars : public HostileSipTest,
                          public ::testing::WithParamInterface<FailingRegistrar> {};

TEST_P(FailingRegistrars, EndInTheirStatusWithoutRetryingAndTheNextLoginCalls) {
    SippProcess registrar(Scenario(GetParam().scenario));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    SippProcess provider(Scenario("provider_answers.xml"));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    StartWindow("alice", "secret", registrar.Address());
    platform.journal.Clear();  // what start-up showed (a machine without a sound card, say)
    QElapsedTimer clock;
    clock.start();

    Click(ctl::kRegisterButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == GetParam().status; }))
        << Text(ctl::kStatusLabel).toStdString() << registrar.Diagnostics();
    // The engine's registration time-out (10 s here) bounds even a registrar that never answers.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_FALSE(window->dialer().registered());
    EXPECT_TRUE(window->Control(ctl::kLoginButton)->isVisible());
    EXPECT_TRUE(window->Control(ctl::kUserNameEdit)->isEnabled());
    EXPECT_TRUE(window->Control(ctl::kPasswordEdit)->isEnabled());
    const int registersWhenGivenUp = RegisterCount(registrar);
    EXPECT_GE(registersWhenGivenUp, 1);

    RegisterAgainAt(provider);
    PlaceAndEndACall(provider);
    // A registration given up stays given up: at most the retransmissions of the last request
    // still in flight reach the registrar.
    EXPECT_LE(RegisterCount(registrar), registersWhenGivenUp + 11) << registrar.Diagnostics();
    EXPECT_TRUE(platform.journal.Matching("box:").isEmpty())
        << platform.journal.Entries().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Registrars, FailingRegistrars,
    ::testing::Values(
        FailingRegistrar{"Answers500", "hostile/registrar_500.xml", "Server not available..."},
        FailingRegistrar{"Answers503WithRetryAfter", "hostile/registrar_503_retry_after.xml",
                         "Server not available..."},
        FailingRegistrar{"NeverAnswers", "registrar_silent.xml", "Server not available..."},
        FailingRegistrar{"ChallengesForEver", "hostile/registrar_401_loop.xml", "Invalid User"}),
    [](const auto& info) { return std::string(info.param.name); });

using TinyExpiry = HostileSipTest;

TEST_F(TinyExpiry, ARegistrationOfOneSecondIsRefreshedQuietlyAndCallsGoThrough) {
    SippOptions options = Scenario("hostile/provider_brief_registrations.xml");
    options.keys.append(qMakePair(QStringLiteral("expires"), QStringLiteral("1")));
    SippProcess provider(options);
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    RegisterAt(provider);
    const auto journalBefore = platform.journal.Entries().size();

    ASSERT_TRUE(WaitFor([&] { return RegisterCount(provider) >= 4; })) << provider.Diagnostics();
    EXPECT_EQ(Text(ctl::kStatusLabel), "Ready to call...");
    EXPECT_TRUE(window->dialer().registered());
    // Refreshes of a standing registration neither query the balance nor show anything.
    EXPECT_EQ(accountService.ReceivedRequests().size(), 1);
    EXPECT_EQ(platform.journal.Entries().size(), journalBefore)
        << platform.journal.Entries().join('\n').toStdString();

    PlaceAndEndACall(provider);
    EXPECT_EQ(Text(ctl::kStatusLabel), "Ready to call...");
}

}  // namespace
