#pragma once

#include "dialer/dialer_context.h"
#include "platform/rtc/rtc_client.h"

// Follows a call through the session states the engine reports: the status and duration lines,
// the buttons, the call's phase, the caller of an incoming call, the received and missed records,
// the flash and duration timers, and the balance after every call.
class SessionStates {
  public:
    explicit SessionStates(DialerContext context);

    void HandleSessionStateChange(rtc::SessionEvent& event);

  private:
    bool AdoptSession(rtc::SessionEvent& event);
    // The event's session when it belongs to another call than the one under way; null when no
    // call is under way or the event is this call's.
    std::shared_ptr<rtc::Session> SessionOfAnotherCallDuringThisOne(rtc::SessionEvent& event) const;
    void RefuseAsBusy(const std::shared_ptr<rtc::Session>& session);
    void EnterIdle();
    void EnterIncoming();
    // The caller on the call status line; or, when it could not be read, `failure` in a box.
    void ShowCaller(const QString& caller, const QString& failure);
    void EnterAnswering();
    void EnterInProgress();
    void EnterConnected();
    // `statusCode` says why the call ended (0 when nothing in particular).
    void EnterDisconnected(long statusCode);

    DialerContext context_;
};
