#pragma once

#include <linphone++/linphone.hh>
#include <memory>

#include "platform/rtc/engine_settings.h"
#include "platform/rtc/linphone_platform.h"

// Names of the dialer's own sound files in the sounds directory.
inline constexpr const char* kIncomingRingFile = "ring-incoming.wav";

// Creates and starts the engine's one core: configuration and state in the state directory (no
// databases, nothing elsewhere), SIP over the provider's one transport on a port the system
// chooses, SRTP as the provider asks, NAT keep-alive,
// RFC 2833 DTMF, the dialer's incoming ring, the saved volumes and audio devices, and the
// silent card when the machine has no sound card. Null when the core cannot be made.
std::shared_ptr<linphone::Core> StartEngineCore(const EngineOptions& options,
                                                const EngineSettings& settings);

// Adds the silent card unless real cards can capture and play, so that calls still carry audio.
void KeepAUsableSoundCard(linphone::Core& core);
// Points the core at the devices the user chose in the tuning wizard, those that are present.
void ApplySavedDeviceChoices(linphone::Core& core, const EngineSettings& settings);
// The engine cancels the echo of the speaker in the microphone, unless the user calls with a
// headset, where there is none: cancelling costs about half the CPU of a call.
void CancelEchoUnlessOnAHeadset(linphone::Core& core, bool headset);

// Applies a volume (0 to 65535) of the speaker or the microphone to the core.
void ApplyVolume(linphone::Core& core, rtc::AudioDevice device, long volume);

// The settings keys of the volumes and the device roles.
QString VolumeKey(rtc::AudioDevice device);
inline constexpr const char* kCaptureRole = "Capture";
inline constexpr const char* kPlaybackRole = "Playback";
inline constexpr const char* kRingerRole = "Ringer";
