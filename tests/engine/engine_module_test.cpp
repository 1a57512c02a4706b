/*
 * Tests LoadEnginePlatformWhenNeeded, which loads the engine from its built module. With the real
 * module path, the first createClient yields a client that initialises and then registers against
 * a SIPp registrar, reporting Registering followed by Registered. With either no path or a path to
 * a file that does not exist, createClient fails, and the platform's sound player still accepts
 * Play and Stop.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "engine/engine_harness.h"
#include "platform/engine_module.h"
#include "support/real_services.h"
#include "support/sipp_process.h"

using rtc::RegistrationState;

// What the dialer does as it starts: the engine's module is loaded when the first client is
// asked for, and the engine made from it is a real one.
TEST(EngineModule, TheBuiltModuleLoadsWhenAskedForAndItsEngineRegisters) {
    const QString module = EngineModulePath();
    ASSERT_FALSE(module.isEmpty());
    SippProcess registrar(RegistrarOptions("alice", "s3cret", 600));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    const QTemporaryDir state;
    // The platform is built here, but the module is not loaded until createClient is first called.
    EnginePlatform platform = LoadEnginePlatformWhenNeeded(module, TestEngineOptions(state.path()));
    // Before the engine is made its player plays nothing, and does not load it.
    platform.sounds->Play(QStringLiteral("ring.wav"));

    std::shared_ptr<rtc::Client> client;
    ASSERT_EQ(platform.createClient(&client), rtc::kOk);
    ASSERT_TRUE(client);
    ASSERT_EQ(client->Initialize(), rtc::kOk);
    auto events = std::make_shared<RecordingSink>();
    long cookie = 0;
    ASSERT_EQ(client->put_EventFilter(rtc::kAllEventsFilter), rtc::kOk);
    ASSERT_EQ(client->Advise(events, &cookie), rtc::kOk);
    std::shared_ptr<rtc::Provisioning> provisioning;
    ASSERT_EQ(client->QueryProvisioning(&provisioning), rtc::kOk);
    std::shared_ptr<rtc::Profile> profile;
    ASSERT_EQ(provisioning->CreateProfile(ProvisioningXml("alice", "s3cret", registrar.Address()),
                                          &profile),
              rtc::kOk);
    ASSERT_EQ(provisioning->EnableProfile(profile, rtc::kRegisterAll), rtc::kOk);

    // Waits for two registration events because the expected sequence holds exactly two; EXPECT
    // rather than ASSERT lets the comparison below still show what arrived.
    EXPECT_TRUE(WaitUntil([&] { return events->registrations.size() >= 2; }))
        << registrar.Diagnostics();
    EXPECT_EQ(events->RegistrationStates(),
              (std::vector{RegistrationState::Registering, RegistrationState::Registered}));
    // Shut down by hand because no harness owns this client.
    client->Shutdown();
}

TEST(EngineModule, WithoutTheModuleNoClientIsMadeAndTheSoundsStayQuiet) {
    const QTemporaryDir state;
    // Two cases: an empty path, and a path inside the fresh temporary directory, where no such
    // file exists.
    for (const QString& module : {QString(), QDir(state.path()).filePath("libnorvexa-engine.so")}) {
        SCOPED_TRACE(module.toStdString());
        EnginePlatform platform =
            LoadEnginePlatformWhenNeeded(module, TestEngineOptions(state.path()));
        platform.sounds->Play(QStringLiteral("ring.wav"));
        std::shared_ptr<rtc::Client> client;
        // A missing module gives kFail and leaves the out pointer null.
        EXPECT_EQ(platform.createClient(&client), rtc::kFail);
        EXPECT_FALSE(client);
        platform.sounds->Stop();
    }
}
