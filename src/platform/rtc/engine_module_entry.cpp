// The one function the engine module exports: the dialer finds it by name once the module is
// loaded and calls it on its own thread.
#include "platform/engine_module.h"
#include "platform/rtc/linphone_platform.h"

extern "C" __attribute__((visibility("default"))) void NorvexaMakeEnginePlatform(
    const EngineOptions& options, EnginePlatform* platform) {
    *platform = MakeLinphonePlatform(options);
}
