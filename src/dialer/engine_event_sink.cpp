/*
 * Hands each engine event to the dialer as a posted Qt event, so it is handled later on the
 * dialer's own event loop.
 */
#include "dialer/engine_event_sink.h"

#include <QCoreApplication>

RtcEventMessage::RtcEventMessage(rtc::EventType eventType, rtc::EventPtr event)
    : QEvent(kType), eventType_(eventType), event_(std::move(event)) {}

rtc::HResult EngineEventSink::Event(rtc::EventType type, rtc::EventPtr event) {
    // With no receiver named yet, or once the receiver is destroyed and the QPointer reads null,
    // the event is dropped, yet the engine still gets kOk.
    if (receiver_) {
        QCoreApplication::postEvent(receiver_, new RtcEventMessage(type, std::move(event)));
    }
    return rtc::kOk;
}
