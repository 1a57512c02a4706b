#pragma once

#include <functional>

#include "platform/rtc/rtc_client.h"

// Where each kind of engine event goes. Types without a handler are dropped.
struct RtcEventHandlers {
    std::function<void(rtc::RegistrationEvent&)> registration;
    std::function<void(rtc::SessionEvent&)> session;
    std::function<void(rtc::IntensityEvent&)> intensity;
    std::function<void(rtc::DeviceLostEvent&)> deviceLost;
};

// Passes a registration, session, intensity or device-lost (client) event to its handler when the
// event object has the matching interface; anything else is dropped. The event object is let go of
// by its owner.
void HandleRtcEvent(rtc::EventType type, const rtc::EventPtr& event,
                    const RtcEventHandlers& handlers);
