/*
 * Builds the engine platform around one EngineContext. The client factory captures that context
 * and the sound player receives it, so every client the factory makes shares it with the player.
 * Initialize refuses while the context already holds a core.
 */
#include "platform/rtc/linphone_platform.h"

#include "platform/rtc/engine_context.h"
#include "platform/rtc/linphone_client.h"
#include "platform/sound/engine_sound_player.h"

EnginePlatform MakeLinphonePlatform(const EngineOptions& options) {
    auto context = std::make_shared<EngineContext>(options);
    EnginePlatform platform;
    platform.createClient = [context](std::shared_ptr<rtc::Client>* client) -> rtc::HResult {
        if (client == nullptr) {
            return rtc::kPointer;
        }
        *client = std::make_shared<LinphoneRtcClient>(context);
        return rtc::kOk;
    };
    platform.sounds = std::make_shared<EngineSoundPlayer>(context);
    return platform;
}
