#include "dialer/call_notification.h"

#include "dialer/dialer.h"

CallNotification::CallNotification(DialerContext context) : context_(context) {
    if (ICallNotifier* notifier = context_.services.notifier) {
        notifier->Watch([this](CallNotificationChoice choice) { HandleChoice(choice); });
    }
}

CallNotification::~CallNotification() {
    // The notifier outlives the dialer: it must not call into it once it is gone, and a call
    // nobody can answer any more is not left on the desktop.
    if (ICallNotifier* notifier = context_.services.notifier) {
        notifier->Watch(nullptr);
        Close();
    }
}

void CallNotification::Announce(const QString& caller) {
    if (ICallNotifier* notifier = context_.services.notifier) {
        notifier->ShowIncomingCall(caller);
        shown_ = true;
    }
}

void CallNotification::FollowCallPhase() {
    if (context_.state.callPhase != CallPhase::RingingIn) {
        Close();
    }
}

void CallNotification::Close() {
    if (shown_) {
        shown_ = false;
        context_.services.notifier->Close();
    }
}

void CallNotification::HandleChoice(CallNotificationChoice choice) {
    // A choice made on a notification the call has outlived must not answer or refuse whatever
    // came after it: Pickup with no caller waiting dials the number box.
    if (!shown_ || context_.state.callPhase != CallPhase::RingingIn) {
        return;
    }
    switch (choice) {
        case CallNotificationChoice::Answer:
            context_.dialer.pickup();
            break;
        case CallNotificationChoice::Decline:
            context_.dialer.hangUp();
            break;
    }
}
