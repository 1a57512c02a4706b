#pragma once

#include <QEvent>
#include <QPointer>

#include "platform/rtc/rtc_client.h"

// The engine's event as it travels to the dialer: a posted event whose type is the window
// message number 1124. It holds the one reference taken for the journey; whoever handles it lets
// go of the event object once, when the message is destroyed.
class RtcEventMessage : public QEvent {
  public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(1124);

    RtcEventMessage(rtc::EventType eventType, rtc::EventPtr event);

    rtc::EventType eventType() const { return eventType_; }
    const rtc::EventPtr& eventObject() const { return event_; }

  private:
    rtc::EventType eventType_;
    rtc::EventPtr event_;
};

// The sink connected to the engine. It does nothing on the engine's call but post the event to
// the dialer, so handlers never run inside an engine callback.
class EngineEventSink : public rtc::EventNotification {
  public:
    rtc::HResult Event(rtc::EventType type, rtc::EventPtr event) override;

    void SetReceiver(QObject* receiver) { receiver_ = receiver; }
    QObject* Receiver() const { return receiver_; }

    long adviseCookie = 0;

  private:
    QPointer<QObject> receiver_;
};
