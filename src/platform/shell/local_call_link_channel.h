#pragma once

#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>

#include "platform/shell/call_link_inbox.h"

class QLocalServer;
class QLocalSocket;

// The way a later start of the dialer hands its call link to the copy that runs: a local socket
// in the user's runtime directory, open to the user alone. The later start writes the link
// percent-encoded on one line; the running copy answers "ok" once it has it.

// Where the running copy listens.
QString CallLinkSocketPath();

// The running copy's end. Only the holder of the single-instance lock listens, so a socket left
// at the path by a copy that ended without closing it is stale and is replaced.
class LocalCallLinkServer : public QObject, public ICallLinkInbox {
  public:
    explicit LocalCallLinkServer(const QString& socketPath, QObject* parent = nullptr);

    // False when the socket could not be opened; later starts then cannot reach this copy.
    bool Listen();
    // Links that came before anyone watched are reported once someone does.
    void Watch(std::function<void(const QString&)> onLink) override;

  private:
    void Accept();
    void ReadLinkFrom(QLocalSocket* connection);
    void Receive(const QString& link);
    void DeliverWaiting();

    QString socketPath_;
    QLocalServer* server_;  // a child of this
    std::function<void(const QString&)> onLink_;
    QStringList waiting_;
    bool delivering_ = false;
};

// The later start's end: hands `link` to the copy listening at `socketPath`. True once that copy
// confirmed it has the link; false when none answered within `bound` (a copy still starting is
// given the time to open its socket).
bool HandCallLinkToRunningCopy(const QString& socketPath, const QString& link,
                               std::chrono::milliseconds bound);
