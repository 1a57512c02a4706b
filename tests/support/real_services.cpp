/*
 * Builds the dialer's real platform services for a whole-dialer test, placing the engine state,
 * settings file, message log and data folder under one home directory. The message log's path is
 * published in an environment variable for as long as the object lives, and removed again in the
 * destructor.
 */
#include "support/real_services.h"

#include "platform/resource_paths.h"

using namespace std::chrono_literals;

namespace {

constexpr char kTestMessageLog[] = "NORVEXA_TEST_MESSAGE_LOG";

EnginePlatform MakeEngine(const QString& stateDirectory,
                          const std::function<void(EngineOptions&)>& adjust) {
    EngineOptions options = TestEngineOptions(stateDirectory);
    if (adjust) {
        adjust(options);
    }
    return MakeLinphonePlatform(options);
}

}  // namespace

EngineOptions TestEngineOptions(const QString& stateDirectory) {
    EngineOptions options;
    options.stateDirectory = stateDirectory;
    options.soundsDirectory = SoundsDirectory();
    return options;
}

RealServices::RealServices(const QString& home, const std::function<void(EngineOptions&)>& adjust)
    : engine(MakeEngine(home + QStringLiteral("/engine"), adjust)),
      settings(home + QStringLiteral("/config/Tavro/SoftPhone.ini")),
      http(2000ms, 5000ms),
      home_(home) {
    qputenv(kTestMessageLog, MessageLogPath().toUtf8());
}

RealServices::~RealServices() {
    qunsetenv(kTestMessageLog);
}

PlatformServices RealServices::Services() {
    PlatformServices services;
    // The returned services hold the engine's create function and raw pointers to this object's
    // members, so they are only usable while this object lives.
    services.createRtcClient = engine.createClient;
    services.messages = &messages;
    services.dialogs = &dialogs;
    services.settings = &settings;
    services.sounds = engine.sounds.get();
    services.urls = urls.get();
    services.http = &http;
    services.clock = &clock;
    services.dataDirectory = DataDirectory(DataFolder());
    return services;
}
