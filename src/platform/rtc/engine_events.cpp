/*
 * Implements the getters of the engine's event objects. Each getter copies a value fixed when the
 * event was made into the caller's out-parameter through one helper, answering a null out-pointer
 * with kPointer and success with kOk. The intensity bounds come from the shared audio scales, not
 * from the event.
 */
#include "platform/rtc/engine_events.h"

#include "platform/rtc/audio_scales.h"

namespace {
// Writes value into *out only when out is non-null, so a caller that passes no pointer gets
// kPointer and no crash.
template <typename T>
rtc::HResult Give(T* out, const T& value) {
    if (out == nullptr) {
        return rtc::kPointer;
    }
    *out = value;
    return rtc::kOk;
}
}  // namespace

rtc::HResult EngineRegistrationEvent::get_State(rtc::RegistrationState* state) {
    return Give(state, state_);
}

rtc::HResult EngineRegistrationEvent::get_StatusCode(long* statusCode) {
    return Give(statusCode, statusCode_);
}

rtc::HResult EngineRegistrationEvent::get_Profile(std::shared_ptr<rtc::Profile>* profile) {
    return Give(profile, profile_);
}

rtc::HResult EngineSessionEvent::get_State(rtc::SessionState* state) {
    return Give(state, state_);
}

rtc::HResult EngineSessionEvent::get_Session(std::shared_ptr<rtc::Session>* session) {
    return Give(session, session_);
}

rtc::HResult EngineSessionEvent::get_StatusCode(long* statusCode) {
    return Give(statusCode, statusCode_);
}

rtc::HResult EngineIntensityEvent::get_Level(long* level) {
    return Give(level, level_);
}

// Min and max are the same for every intensity event, whatever its direction or level: the fixed
// bounds of the level scale.
rtc::HResult EngineIntensityEvent::get_Min(long* minimum) {
    return Give(minimum, kIntensityMin);
}

rtc::HResult EngineIntensityEvent::get_Max(long* maximum) {
    return Give(maximum, kIntensityMax);
}

rtc::HResult EngineIntensityEvent::get_Direction(rtc::AudioDevice* direction) {
    return Give(direction, direction_);
}

rtc::HResult EngineDeviceLostEvent::get_Lost(rtc::AudioDevice device, bool* lost) {
    switch (device) {
        case rtc::AudioDevice::Speaker:
            return Give(lost, speaker_);
        case rtc::AudioDevice::Microphone:
            return Give(lost, microphone_);
    }
    // Reached only for a device value other than the speaker or the microphone; lost is left
    // untouched, even when non-null.
    return rtc::kInvalidArg;
}
