#pragma once

#include <QTimer>
#include <memory>

#include "platform/rtc/engine_context.h"
#include "platform/rtc/event_dispatcher.h"

// While a call's media runs, reports the level heard (speaker) and the level captured
// (microphone) a few times a second as intensity events.
class IntensitySampler {
  public:
    IntensitySampler(std::shared_ptr<EngineContext> context,
                     std::shared_ptr<EventDispatcher> dispatcher);

    // Samples only while the core holds a call, so that an idle dialer wakes for nothing.
    void FollowCalls(bool callsPresent);

  private:
    static constexpr int kPeriodMs = 200;
    void Sample();

    std::shared_ptr<EngineContext> context_;
    std::shared_ptr<EventDispatcher> dispatcher_;
    QTimer timer_;
};
