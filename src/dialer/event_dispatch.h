#pragma once

#include <functional>

#include "platform/rtc/rtc_client.h"

// Where each kind of engine event goes. Types without a handler are dropped.
struct RtcEventHandlers {
    std::function<void(rtc::IRTCRegistrationStateChangeEvent&)> registration;
    std::function<void(rtc::IRTCSessionStateChangeEvent&)> session;
    std::function<void(rtc::IRTCIntensityEvent&)> intensity;
};

// Passes a registration, session or intensity event to its handler when the event object has the
// matching interface; anything else is dropped. The event object is let go of by its owner.
void HandleRtcEvent(rtc::EventType type, const rtc::EventPtr& event,
                    const RtcEventHandlers& handlers);
