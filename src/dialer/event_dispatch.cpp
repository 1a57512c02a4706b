/*
 * Routes each engine event by its type to the dialer's handler for that kind, after checking that
 * the event object offers the matching interface.
 */
#include "dialer/event_dispatch.h"

namespace {

template <typename Interface>
void Pass(const rtc::EventPtr& event, const std::function<void(Interface&)>& handler) {
    // dynamic_pointer_cast yields null when the object lacks the interface, so a mismatch between
    // type and object, or an unset handler, drops the event silently.
    if (const auto typed = std::dynamic_pointer_cast<Interface>(event); typed && handler) {
        handler(*typed);
    }
}

}  // namespace

void HandleRtcEvent(rtc::EventType type, const rtc::EventPtr& event,
                    const RtcEventHandlers& handlers) {
    switch (type) {
        case rtc::EventType::RegistrationStateChange:
            Pass(event, handlers.registration);
            break;
        case rtc::EventType::SessionStateChange:
            Pass(event, handlers.session);
            break;
        case rtc::EventType::Intensity:
            Pass(event, handlers.intensity);
            break;
        // Events of the Client type are read as device-lost events.
        case rtc::EventType::Client:
            Pass(event, handlers.deviceLost);
            break;
        default:
            break;
    }
}
