#pragma once

#include <linphone++/linphone.hh>

#include "platform/rtc/engine_settings.h"

// The devices the calls under way lost when the sound cards were read again.
struct LostCallDevices {
    bool speaker = false;
    bool microphone = false;

    bool Any() const { return speaker || microphone; }
};

// Reads the machine's sound cards again after one came or went. The silent card stands in when
// no real card is left; the devices the user chose are used again once they are back; a call
// whose microphone or speaker went away goes on with the engine's default device in its place.
LostCallDevices ReloadSoundDevices(linphone::Core& core, const EngineSettings& settings);
