#include "telephony/rtc_events.h"

#include <QCoreApplication>

RtcEventMessage::RtcEventMessage(rtc::EventType eventType, rtc::EventPtr event)
    : QEvent(kType), eventType_(eventType), event_(std::move(event)) {}

rtc::HResult CRTCEvents::Event(rtc::EventType type, rtc::EventPtr event) {
    if (notifyWindow_) {
        QCoreApplication::postEvent(notifyWindow_, new RtcEventMessage(type, std::move(event)));
    }
    return rtc::kOk;
}
