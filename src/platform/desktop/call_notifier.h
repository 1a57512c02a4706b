#pragma once

#include <QString>
#include <functional>

// What the user chose on an incoming call's notification.
enum class CallNotificationChoice { Answer, Decline };

// The desktop's notification of an incoming call, with Answer and Decline. Where the desktop
// shows no notifications, nothing is shown and nothing is ever chosen.
class ICallNotifier {
  public:
    virtual ~ICallNotifier() = default;
    // Shows the call from `caller`, in place of the one shown before.
    virtual void ShowIncomingCall(const QString& caller) = 0;
    // Takes the notification off the desktop; nothing when none is shown.
    virtual void Close() = 0;
    // `onChoice` hears what the user chooses on the notification on show, from now on; an empty
    // function stops the reports.
    virtual void Watch(std::function<void(CallNotificationChoice)> onChoice) = 0;
};
