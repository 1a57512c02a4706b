/*
 * Answers the getters of the registration, session and intensity events the client raises. Each
 * getter copies one stored field, or for the intensity range a constant bound, into the caller's
 * out-pointer through Give, which fails with kPointer on a null pointer and returns kOk otherwise.
 */
#include "platform/rtc/rtc_events.h"

#include "platform/rtc/audio_scales.h"

namespace {
template <typename T>
rtc::HResult Give(T* out, const T& value) {
    // On a null out-pointer nothing is written, so callers must test the result with Failed()
    // before they use the value.
    if (out == nullptr) {
        return rtc::kPointer;
    }
    *out = value;
    return rtc::kOk;
}
}  // namespace

rtc::HResult RegistrationStateChangeEvent::get_State(rtc::RegistrationState* state) {
    return Give(state, state_);
}

rtc::HResult RegistrationStateChangeEvent::get_StatusCode(long* statusCode) {
    return Give(statusCode, statusCode_);
}

rtc::HResult RegistrationStateChangeEvent::get_Profile(std::shared_ptr<rtc::IRTCProfile>* profile) {
    return Give(profile, profile_);
}

rtc::HResult SessionStateChangeEvent::get_State(rtc::SessionState* state) {
    return Give(state, state_);
}

rtc::HResult SessionStateChangeEvent::get_Session(std::shared_ptr<rtc::IRTCSession>* session) {
    return Give(session, session_);
}

rtc::HResult SessionStateChangeEvent::get_StatusCode(long* statusCode) {
    return Give(statusCode, statusCode_);
}

rtc::HResult IntensityEvent::get_Level(long* level) {
    return Give(level, level_);
}

rtc::HResult IntensityEvent::get_Min(long* minimum) {
    // The bounds are the constants kIntensityMin and kIntensityMax rather than fields of the
    // event, so every intensity event reports the same range.
    return Give(minimum, kIntensityMin);
}

rtc::HResult IntensityEvent::get_Max(long* maximum) {
    return Give(maximum, kIntensityMax);
}

rtc::HResult IntensityEvent::get_Direction(rtc::AudioDevice* direction) {
    return Give(direction, direction_);
}
