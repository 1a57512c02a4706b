/*
 * Queues engine events and hands them out later from the event loop. Raise appends and posts at
 * most one Flush at a time; Flush drains the queue, giving each event to the sinks advised at that
 * moment.
 */
#include "platform/rtc/event_dispatcher.h"

#include <vector>

long EventDispatcher::Advise(std::shared_ptr<rtc::EventNotification> sink) {
    const long cookie = nextCookie_++;
    sinks_.emplace(cookie, std::move(sink));
    return cookie;
}

bool EventDispatcher::Unadvise(long cookie) {
    return sinks_.erase(cookie) > 0;
}

void EventDispatcher::Raise(rtc::EventType type, rtc::EventPtr event) {
    // Events raised after Close, or of a type the filter masks, are dropped before queuing.
    if (closed_ || (filter_ & rtc::EventFilterBit(type)) == 0) {
        return;
    }
    queue_.emplace_back(type, std::move(event));
    // An event a sink raises during Flush posts another Flush, but the running loop already
    // delivers it.
    if (!flushPosted_) {
        flushPosted_ = true;
        QMetaObject::invokeMethod(this, &EventDispatcher::Flush, Qt::QueuedConnection);
    }
}

void EventDispatcher::Close() {
    closed_ = true;
    queue_.clear();
}

void EventDispatcher::Flush() {
    flushPosted_ = false;
    while (!queue_.empty()) {
        auto [type, event] = std::move(queue_.front());
        queue_.pop_front();
        // A sink may unadvise itself (or another) while it handles the event.
        std::vector<std::shared_ptr<rtc::EventNotification>> receivers;
        for (const auto& entry : sinks_) {
            receivers.push_back(entry.second);
        }
        for (const auto& sink : receivers) {
            sink->Event(type, event);
        }
    }
}
