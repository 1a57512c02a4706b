#pragma once

#include "dialer/dialer_context.h"
#include "platform/desktop/call_notifier.h"

// The desktop's notification of a call that rings while the window is out of sight: shown with
// the caller, taken away once the caller no longer waits, and its Answer and Decline do what
// Pickup and Hang-up do.
class CallNotification {
  public:
    explicit CallNotification(DialerContext context);
    ~CallNotification();
    CallNotification(const CallNotification&) = delete;
    CallNotification& operator=(const CallNotification&) = delete;

    // The call from `caller` rings: shown on the desktop.
    void Announce(const QString& caller);
    // Takes the notification away once the call no longer rings (answered, refused, given up).
    void FollowCallPhase();

  private:
    void HandleChoice(CallNotificationChoice choice);
    void Close();

    DialerContext context_;
    bool shown_ = false;
};
