/*
 * Follows logind's PrepareForSleep signal and calls the stored callback when the signal reports
 * waking. The constructor opens the bus and subscribes once; Watch only swaps the callback, so it
 * can be set or cleared at any time.
 */
#include "platform/network/logind_sleep_watch.h"

namespace {

const QString kPrivateConnectionName = QStringLiteral("norvexa-sleep-watch");

QDBusConnection OpenBus(const QString& address) {
    if (address.isEmpty()) {
        return QDBusConnection::systemBus();
    }
    // A named private connection, so the destructor can close exactly this one by name; the shared
    // system bus is left open.
    return QDBusConnection::connectToBus(address, kPrivateConnectionName);
}

}  // namespace

LogindSleepWatch::LogindSleepWatch(const QString& busAddress, QObject* parent)
    : QObject(parent), bus_(OpenBus(busAddress)), ownConnection_(!busAddress.isEmpty()) {
    listening_ =
        bus_.isConnected() &&
        bus_.connect(QStringLiteral("org.freedesktop.login1"),
                     QStringLiteral("/org/freedesktop/login1"),
                     QStringLiteral("org.freedesktop.login1.Manager"),
                     QStringLiteral("PrepareForSleep"), this, SLOT(OnPrepareForSleep(bool)));
}

LogindSleepWatch::~LogindSleepWatch() {
    if (ownConnection_) {
        QDBusConnection::disconnectFromBus(kPrivateConnectionName);
    }
}

void LogindSleepWatch::Watch(std::function<void()> onResume) {
    onResume_ = std::move(onResume);
}

void LogindSleepWatch::OnPrepareForSleep(bool goingToSleep) {
    if (!goingToSleep && onResume_) {
        onResume_();
    }
}
