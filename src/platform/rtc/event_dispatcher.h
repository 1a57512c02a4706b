#pragma once

#include <QObject>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "platform/rtc/rtc_client.h"

// Hands engine events to the connected sinks on the thread that created it: one Event call per
// event and sink, in the order the events were raised, only for the types the filter lets
// through. Raising only queues, so a sink never runs inside a liblinphone callback and may call
// back into the engine freely.
class EventDispatcher : public QObject {
    Q_OBJECT
  public:
    long Advise(std::shared_ptr<rtc::EventNotification> sink);
    bool Unadvise(long cookie);
    void SetFilter(long filter) { filter_ = filter; }

    void Raise(rtc::EventType type, rtc::EventPtr event);
    // Drops what is still queued; nothing is delivered afterwards.
    void Close();

  private:
    void Flush();

    std::map<long, std::shared_ptr<rtc::EventNotification>> sinks_;
    long nextCookie_ = 1;
    long filter_ = rtc::kAllEventsFilter;
    std::deque<std::pair<rtc::EventType, rtc::EventPtr>> queue_;
    bool flushPosted_ = false;
    bool closed_ = false;
};
