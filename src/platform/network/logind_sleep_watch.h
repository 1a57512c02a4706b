#pragma once

#include <QDBusConnection>
#include <QObject>

#include "platform/network/network_watch.h"

// Sleep and wake-up as logind announces them (PrepareForSleep on the system bus). Without a
// system bus, the watch hears nothing and the machine seems never to sleep.
class LogindSleepWatch : public QObject, public ISleepWatch {
    Q_OBJECT
  public:
    // `busAddress` empty: the system bus; tests point the watch at a bus of their own.
    explicit LogindSleepWatch(const QString& busAddress = {}, QObject* parent = nullptr);
    ~LogindSleepWatch() override;

    void Watch(std::function<void()> onResume) override;
    // Whether the watch listens on its bus.
    bool Listening() const { return listening_; }

  private slots:
    void OnPrepareForSleep(bool goingToSleep);

  private:
    QDBusConnection bus_;
    bool ownConnection_ = false;
    bool listening_ = false;
    std::function<void()> onResume_;
};
