/*
 * Declares the event objects the engine hands to the sink. Each one keeps a state, a status code
 * and the related profile or session exactly as they were when it was built, and answers the
 * sink's get_ calls from those copies. No setters exist, so a sink reading an event late still
 * sees that moment, and the shared pointers keep the profile or session alive for as long as the
 * sink holds the event.
 */
#pragma once

#include <memory>

#include "platform/rtc/rtc_client.h"

// The event objects the engine hands to the sink. Each carries the values of one moment.

class EngineRegistrationEvent final : public rtc::RegistrationEvent {
  public:
    EngineRegistrationEvent(rtc::RegistrationState state, long statusCode,
                            std::shared_ptr<rtc::Profile> profile)
        : state_(state), statusCode_(statusCode), profile_(std::move(profile)) {}

    rtc::HResult get_State(rtc::RegistrationState* state) override;
    rtc::HResult get_StatusCode(long* statusCode) override;
    rtc::HResult get_Profile(std::shared_ptr<rtc::Profile>* profile) override;

  private:
    rtc::RegistrationState state_;
    long statusCode_;
    // Shared ownership keeps the profile valid while the event lives, whatever the registration
    // does afterwards.
    std::shared_ptr<rtc::Profile> profile_;
};

class EngineSessionEvent final : public rtc::SessionEvent {
  public:
    EngineSessionEvent(rtc::SessionState state, long statusCode,
                       std::shared_ptr<rtc::Session> session)
        : state_(state), statusCode_(statusCode), session_(std::move(session)) {}

    rtc::HResult get_State(rtc::SessionState* state) override;
    rtc::HResult get_Session(std::shared_ptr<rtc::Session>* session) override;
    rtc::HResult get_StatusCode(long* statusCode) override;

  private:
    rtc::SessionState state_;
    long statusCode_;
    std::shared_ptr<rtc::Session> session_;
};

class EngineIntensityEvent final : public rtc::IntensityEvent {
  public:
    EngineIntensityEvent(rtc::AudioDevice direction, long level)
        : direction_(direction), level_(level) {}

    rtc::HResult get_Level(long* level) override;
    rtc::HResult get_Min(long* minimum) override;
    rtc::HResult get_Max(long* maximum) override;
    rtc::HResult get_Direction(rtc::AudioDevice* direction) override;

  private:
    // Which device the level was measured on: the speaker or the microphone.
    rtc::AudioDevice direction_;
    long level_;
};

class EngineDeviceLostEvent final : public rtc::DeviceLostEvent {
  public:
    EngineDeviceLostEvent(bool speaker, bool microphone)
        : speaker_(speaker), microphone_(microphone) {}

    rtc::HResult get_Lost(rtc::AudioDevice device, bool* lost) override;

  private:
    // True when that device was lost; both flags may be set in one event.
    bool speaker_;
    bool microphone_;
};
