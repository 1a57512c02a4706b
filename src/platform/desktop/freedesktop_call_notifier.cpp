#include "platform/desktop/freedesktop_call_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "platform/ui/app_identity.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kPrivateConnectionName = QStringLiteral("norvexa-call-notifier");

const QString kAnswerKey = QStringLiteral("answer");
const QString kDeclineKey = QStringLiteral("decline");
// Critical: the server keeps it on show until the dialer takes it away.
constexpr uchar kCriticalUrgency = 2;
constexpr int kNeverExpires = 0;

QDBusConnection OpenBus(const QString& address) {
    if (address.isEmpty()) {
        return QDBusConnection::sessionBus();
    }
    return QDBusConnection::connectToBus(address, kPrivateConnectionName);
}

QDBusMessage NotifyMessage(uint replacesId, const QString& caller) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QStringList actions{kAnswerKey, QStringLiteral("Answer"), kDeclineKey,
                              QStringLiteral("Decline")};
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(kCriticalUrgency)},
        {QStringLiteral("desktop-entry"), AppIdentity::kExecutableName},
    };
    // The summary is plain text to every server, so the caller needs no escaping there.
    const QString summary = caller.isEmpty() ? QStringLiteral("Unknown caller") : caller;
    message << AppIdentity::kWindowTitle << replacesId << AppIdentity::kExecutableName << summary
            << QStringLiteral("Incoming call") << actions << hints << kNeverExpires;
    return message;
}

}  // namespace

FreedesktopCallNotifier::FreedesktopCallNotifier(const QString& busAddress, QObject* parent)
    : QObject(parent), bus_(OpenBus(busAddress)), ownConnection_(!busAddress.isEmpty()) {
    if (!bus_.isConnected()) {
        return;
    }
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(OnActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(OnNotificationClosed(uint, uint)));
}

FreedesktopCallNotifier::~FreedesktopCallNotifier() {
    // A call's notification must not outlive the dialer that could answer it.
    Close();
    if (ownConnection_) {
        QDBusConnection::disconnectFromBus(kPrivateConnectionName);
    }
}

void FreedesktopCallNotifier::ShowIncomingCall(const QString& caller) {
    if (!bus_.isConnected()) {
        return;
    }
    wanted_ = true;
    auto* reply =
        new QDBusPendingCallWatcher(bus_.asyncCall(NotifyMessage(shownId_, caller)), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) { OnShown(finished); });
}

void FreedesktopCallNotifier::OnShown(QDBusPendingCallWatcher* reply) {
    reply->deleteLater();
    const QDBusPendingReply<uint> id = *reply;
    // No server, or one that refused: nothing is on show, and the window goes on as before.
    if (id.isError() || id.value() == 0) {
        return;
    }
    if (!wanted_) {
        // The call ended before the server answered: the notification goes as soon as it came.
        CloseOnServer(id.value());
        return;
    }
    if (shownId_ != 0 && shownId_ != id.value()) {
        CloseOnServer(shownId_);
    }
    shownId_ = id.value();
}

void FreedesktopCallNotifier::Close() {
    wanted_ = false;
    if (shownId_ != 0) {
        CloseOnServer(shownId_);
        shownId_ = 0;
    }
}

void FreedesktopCallNotifier::CloseOnServer(uint id) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                          QStringLiteral("CloseNotification"));
    message << id;
    bus_.send(message);
}

void FreedesktopCallNotifier::Watch(std::function<void(CallNotificationChoice)> onChoice) {
    onChoice_ = std::move(onChoice);
}

void FreedesktopCallNotifier::OnActionInvoked(uint id, const QString& actionKey) {
    // The server tells every client of every action: only this dialer's notification counts.
    if (id == 0 || id != shownId_ || !onChoice_) {
        return;
    }
    if (actionKey == kAnswerKey) {
        onChoice_(CallNotificationChoice::Answer);
    } else if (actionKey == kDeclineKey) {
        onChoice_(CallNotificationChoice::Decline);
    }
}

void FreedesktopCallNotifier::OnNotificationClosed(uint id, uint /*reason*/) {
    if (id != 0 && id == shownId_) {
        shownId_ = 0;
        wanted_ = false;
    }
}
