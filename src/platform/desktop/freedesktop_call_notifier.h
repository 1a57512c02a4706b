#pragma once

#include <QDBusConnection>
#include <QObject>

#include "platform/desktop/call_notifier.h"

class QDBusPendingCallWatcher;

// The incoming call's notification through the desktop's notification server
// (org.freedesktop.Notifications on the session bus). Every call on the bus is asynchronous, so
// a slow or missing server never holds up the window; without one nothing is shown.
class FreedesktopCallNotifier : public QObject, public ICallNotifier {
    Q_OBJECT
  public:
    // `busAddress` empty: the session bus; tests point the notifier at a bus of their own.
    explicit FreedesktopCallNotifier(const QString& busAddress = {}, QObject* parent = nullptr);
    ~FreedesktopCallNotifier() override;

    void ShowIncomingCall(const QString& caller) override;
    void Close() override;
    void Watch(std::function<void(CallNotificationChoice)> onChoice) override;

  private slots:
    void OnActionInvoked(uint id, const QString& actionKey);
    void OnNotificationClosed(uint id, uint reason);

  private:
    void OnShown(QDBusPendingCallWatcher* reply);
    void CloseOnServer(uint id);

    QDBusConnection bus_;
    bool ownConnection_ = false;
    // A notification is wanted on the desktop: shown, or asked for and not yet answered.
    bool wanted_ = false;
    // The server's id of the notification on show; 0 while there is none or its id is not known.
    uint shownId_ = 0;
    std::function<void(CallNotificationChoice)> onChoice_;
};
