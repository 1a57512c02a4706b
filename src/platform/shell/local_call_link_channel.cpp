#include "platform/shell/local_call_link_channel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "platform/single_instance.h"
#include "platform/ui/app_identity.h"

namespace {

// Far more than any link a desktop hands over; a connection that sends more is dropped.
constexpr qint64 kMaxLineBytes = 1024 * 1024;
const QByteArray kTaken = QByteArrayLiteral("ok\n");
// Between attempts to reach a copy that holds the lock but does not listen yet.
constexpr std::chrono::milliseconds kRetryPause{50};

int RemainingMs(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

}  // namespace

QString CallLinkSocketPath() {
    return PerUserRuntimePath(AppIdentity::kCallLinkSocketName);
}

LocalCallLinkServer::LocalCallLinkServer(const QString& socketPath, QObject* parent)
    : QObject(parent), socketPath_(socketPath), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
}

bool LocalCallLinkServer::Listen() {
    QLocalServer::removeServer(socketPath_);
    return server_->listen(socketPath_);
}

void LocalCallLinkServer::Watch(std::function<void(const QString&)> onLink) {
    onLink_ = std::move(onLink);
    if (onLink_ && !waiting_.isEmpty()) {
        // Not from inside Watch: the watcher may still be being built.
        QMetaObject::invokeMethod(
            this, [this] { DeliverWaiting(); }, Qt::QueuedConnection);
    }
}

void LocalCallLinkServer::Accept() {
    while (QLocalSocket* connection = server_->nextPendingConnection()) {
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        connect(connection, &QLocalSocket::readyRead, this,
                [this, connection] { ReadLinkFrom(connection); });
        ReadLinkFrom(connection);
    }
}

void LocalCallLinkServer::ReadLinkFrom(QLocalSocket* connection) {
    if (!connection->canReadLine()) {
        if (connection->bytesAvailable() > kMaxLineBytes) {
            connection->abort();
        }
        return;
    }
    const QByteArray line = connection->readLine(kMaxLineBytes).trimmed();
    connection->write(kTaken);
    connection->disconnectFromServer();
    Receive(QString::fromUtf8(QByteArray::fromPercentEncoding(line)));
}

void LocalCallLinkServer::Receive(const QString& link) {
    waiting_.append(link);
    QMetaObject::invokeMethod(
        this, [this] { DeliverWaiting(); }, Qt::QueuedConnection);
}

// One link at a time, in the order they came: a link that arrives while the watcher is still
// busy with the last one (a message box open, say) waits for it to finish.
void LocalCallLinkServer::DeliverWaiting() {
    if (delivering_) {
        return;
    }
    delivering_ = true;
    while (onLink_ && !waiting_.isEmpty()) {
        onLink_(waiting_.takeFirst());
    }
    delivering_ = false;
}

bool HandCallLinkToRunningCopy(const QString& socketPath, const QString& link,
                               std::chrono::milliseconds bound) {
    const QDeadlineTimer deadline(bound);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(RemainingMs(deadline))) {
            socket.write(link.toUtf8().toPercentEncoding() + '\n');
            while (!socket.canReadLine() && socket.waitForReadyRead(RemainingMs(deadline))) {
            }
            return socket.canReadLine() && socket.readLine() == kTaken;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(kRetryPause.count()));
    }
}
