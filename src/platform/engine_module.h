#pragma once

#include <QString>

#include "platform/rtc/linphone_platform.h"

// The telephony engine lives in a module of its own (libnorvexa-engine.so), not in the binary:
// loading it means the dynamic linker binding the engine's ~150 libraries, a good part of the
// dialer's start. It is loaded, and the engine made, on the calling thread when the dialer first
// asks for a client, once the handset is on the screen. Loaded on a thread of its own beside the
// window's start-up, it made the handset's first frame later and less steady: both want the
// processors, and Qt's start waits for the dynamic linker's lock the load holds.
//
// Until then the sound player plays nothing, as the engine's own player does before its client
// is initialised. When the module cannot be loaded, asking for a client fails and says why.
EnginePlatform LoadEnginePlatformWhenNeeded(const QString& modulePath,
                                            const EngineOptions& options);

// Where this build's engine module is, beside the installed binary or in the build tree.
QString EngineModulePath();

// What the module exports, resolved by name.
inline constexpr char kMakeEnginePlatformSymbol[] = "NorvexaMakeEnginePlatform";
using MakeEnginePlatformFunction = void (*)(const EngineOptions&, EnginePlatform*);
