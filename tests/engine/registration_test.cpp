/*
 * Drives a real engine against a scripted registrar and checks the registration events it reports,
 * with their states and status codes. The cases cover digest registration and unregistration,
 * wrong credentials, quiet refreshes ending in a lost registration, silent and unavailable
 * registrars, malformed provisioning documents and shutdown. Each test first starts the registrar,
 * then the engine harness, then enables a profile, and only then waits on the events.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>

#include "engine/engine_harness.h"
#include "support/qt_printers.h"
#include "support/sipp_process.h"

using namespace std::chrono_literals;
using rtc::RegistrationState;

namespace {

// Waits for at least `count` events, so an extra event does not stall the wait; each test then
// checks the exact sequence. Returns false if the wait gives up.
bool HasRegistrationEvents(EngineHarness& engine, std::size_t count) {
    return WaitUntil([&] { return engine.Events().registrations.size() >= count; });
}

}  // namespace

TEST(EngineRegistration, DigestCredentialsRegisterAndDisablingUnregisters) {
    // Characters that the provisioning document must escape reach the registrar as typed, and
    // a user name longer than the dialer keeps for the address still authenticates whole.
    const QString user = QString("1234567890").repeated(7);
    // Holds all five characters XML treats specially: ampersand, angle brackets and both quotes.
    const QString password = "p&<w>\"o'rd";
    SippProcess registrar(RegistrarOptions(user, password, 600));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());

    auto profile = engine.EnableProfile(user, password, registrar.Address());
    ASSERT_TRUE(profile);
    // Two events are expected here: Registering, then Registered.
    ASSERT_TRUE(HasRegistrationEvents(engine, 2)) << registrar.Diagnostics();
    EXPECT_EQ(engine.Events().RegistrationStates(),
              (std::vector{RegistrationState::Registering, RegistrationState::Registered}));
    EXPECT_EQ(engine.Events().registrations[1].statusCode, 200);
    EXPECT_TRUE(registrar.Messages().contains("username=\"" + user + "\""));
    // The address is cut to 63 characters, unlike the digest user name checked just above.
    EXPECT_TRUE(registrar.Messages().contains("<sip:" + user.left(63) + "@127.0.0.1"));

    ASSERT_EQ(engine.Provisioning().DisableProfile(profile), rtc::kOk);
    // Disabling adds Unregistering and NotRegistered, which makes four events in all.
    ASSERT_TRUE(HasRegistrationEvents(engine, 4)) << registrar.Diagnostics();
    EXPECT_EQ(engine.Events().RegistrationStates(),
              (std::vector{RegistrationState::Registering, RegistrationState::Registered,
                           RegistrationState::Unregistering, RegistrationState::NotRegistered}));
    // Either form of a zero expiry counts as the unregistration request.
    EXPECT_TRUE(registrar.Messages().contains(QRegularExpression("expires=0|Expires: 0")))
        << registrar.Diagnostics();
    // All four events must be registration changes, so any other kind of event reported on the way
    // fails the test.
    EXPECT_EQ(engine.Events().types,
              std::vector<rtc::EventType>(4, rtc::EventType::RegistrationStateChange));
}

TEST(EngineRegistration, RefusedCredentialsAreRejected) {
    SippProcess registrar(RegistrarOptions("1004", "right password", 600));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());

    ASSERT_TRUE(engine.EnableProfile("1004", "wrong password", registrar.Address()));
    ASSERT_TRUE(HasRegistrationEvents(engine, 2)) << registrar.Diagnostics();
    // The registrar's script must run to its end after refusing, so the refusal really went
    // through the scripted exchange.
    EXPECT_TRUE(registrar.WaitForExit(30s)) << registrar.Diagnostics();
    EXPECT_EQ(engine.Events().RegistrationStates(),
              (std::vector{RegistrationState::Registering, RegistrationState::Rejected}));
    EXPECT_EQ(engine.Events().registrations[1].statusCode, 403);
}

TEST(EngineRegistration, RefreshesStayQuietAndALostRegistrationIsReportedLoggedOff) {
    // The registrar grants two seconds at a time, accepts one refresh and refuses the next.
    SippProcess registrar(RegistrarOptions("1004", "secret", 2));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());

    // The engine is also given 2 here; refreshes inside that window must produce no events.
    ASSERT_TRUE(engine.EnableProfile("1004", "secret", registrar.Address(), 2));
    // The accepted refresh adds nothing, so the third event can only be the loss caused by the
    // refused refresh.
    ASSERT_TRUE(HasRegistrationEvents(engine, 3)) << registrar.Diagnostics();
    EXPECT_EQ(engine.Events().RegistrationStates(),
              (std::vector{RegistrationState::Registering, RegistrationState::Registered,
                           RegistrationState::LoggedOff}));
    EXPECT_EQ(engine.Events().registrations[2].statusCode, 403);
    // Because the count is exact, a retry after the refusal or an extra refresh both fail the
    // test.
    EXPECT_EQ(registrar.Messages().count("REGISTER sip:"), 4) << registrar.Diagnostics();
}

// One failing registrar: a name for the test case, the script it runs and the status code the
// Error event must carry.
struct FailingRegistrar {
    const char* name;
    const char* scenario;
    long statusCode;
};

// gtest prints the case by its name alone, which keeps failure messages short.
void PrintTo(const FailingRegistrar& registrar, std::ostream* out) {
    *out << registrar.name;
}

class EngineRegistrarFailure : public ::testing::TestWithParam<FailingRegistrar> {};

TEST_P(EngineRegistrarFailure, IsReportedAsAnErrorWithinTheTimeOut) {
    SippOptions options;
    options.scenario = SippProcess::Scenario(GetParam().scenario);
    SippProcess registrar(options);
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    // This harness gets 3s, against the 20s used by the transport tests; the clock starts before
    // the profile is enabled.
    EngineHarness engine({}, 3s);
    ASSERT_TRUE(engine.Started());
    QElapsedTimer clock;
    clock.start();

    ASSERT_TRUE(engine.EnableProfile("1004", "secret", registrar.Address()));
    ASSERT_TRUE(HasRegistrationEvents(engine, 2)) << registrar.Diagnostics();
    // The Error event must arrive within 15 seconds of enabling the profile, whether the registrar
    // is silent or refuses.
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_EQ(engine.Events().RegistrationStates(),
              (std::vector{RegistrationState::Registering, RegistrationState::Error}));
    EXPECT_EQ(engine.Events().registrations[1].statusCode, GetParam().statusCode);
}

INSTANTIATE_TEST_SUITE_P(Registrars, EngineRegistrarFailure,
                         ::testing::Values(FailingRegistrar{"Silent", "registrar_silent.xml", 408},
                                           FailingRegistrar{"Unavailable",
                                                            "registrar_unavailable.xml", 503}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineProvisioning, MalformedOrUnusableDocumentsAreRefused) {
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    // The reference document; each bad entry below is made from it by a single edit, so each one
    // isolates a single fault.
    const QString good = ProvisioningXml("1004", "secret", "127.0.0.1:5070");
    // Besides the commented entries, the last three give a non-numeric expiry, a TLS registrar and
    // a malformed uri.
    const QString documents[] = {
        "",
        "not xml at all",
        good.left(good.size() - 5),                                        // cut short
        good + "<provision/>",                                             // two documents
        QString(good).replace("password=\"secret\"", "password=\"a&b\""),  // raw ampersand
        QString(good).replace("<provision ", "<provisioning "),            // another root
        QString(good).replace("role=\"registrar\"", "role=\"other\""),     // no registrar
        QString(good).replace("expires=\"600\"", "expires=\"soon\""),
        QString(good).replace("protocol=\"UDP\" auth=\"digest\" role=\"registrar\"",
                              "protocol=\"TLS\" auth=\"digest\" role=\"registrar\""),
        QString(good).replace("uri=\"1004@127.0.0.1:5070\"", "uri=\"@@\""),
    };
    for (const QString& document : documents) {
        std::shared_ptr<rtc::Profile> profile;
        // The offending document is printed on failure so the failing entry can be told apart.
        EXPECT_TRUE(rtc::Failed(engine.Provisioning().CreateProfile(document, &profile)))
            << document.toStdString();
        // A refused document must leave the output pointer empty.
        EXPECT_FALSE(profile);
    }
    std::shared_ptr<rtc::Profile> profile;
    // Control case: the unedited document succeeds, which shows the refusals come from the edits.
    EXPECT_EQ(engine.Provisioning().CreateProfile(good, &profile), rtc::kOk);
    EXPECT_TRUE(profile);
}

TEST(EngineRegistration, ShutdownUnregistersAndStopsPromptly) {
    SippProcess registrar(RegistrarOptions("1004", "secret", 600));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    ASSERT_TRUE(engine.Register("1004", "secret", registrar.Address())) << registrar.Diagnostics();

    QElapsedTimer clock;
    clock.start();
    // Shutdown must return, unregistration included, within five seconds of being called.
    EXPECT_EQ(engine.Client().Shutdown(), rtc::kOk);
    EXPECT_LT(clock.elapsed(), 5000);
    // The zero-expiry request may reach the registrar after Shutdown has returned, so it is waited
    // for.
    EXPECT_TRUE(WaitUntil([&] {
        return registrar.Messages().contains(QRegularExpression("expires=0|Expires: 0"));
    })) << registrar.Diagnostics();
    // Nothing is reported after the end, and the client refuses further work.
    EXPECT_EQ(engine.Events().registrations.size(), 2u);
    std::shared_ptr<rtc::Profile> profile;
    // The address "x" does not matter: the call must fail with kNotInitialized, not with a parsing
    // error.
    EXPECT_EQ(engine.Provisioning().CreateProfile(ProvisioningXml("1004", "secret", "x"), &profile),
              rtc::kNotInitialized);
}
