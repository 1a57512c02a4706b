#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/provider_config.h"

// An answer that never ends: `head` at once, then `piece` again and again at `pace` for as long
// as the client stays connected (a byte a second, a chunked body without its last chunk).
struct EndlessHttpAnswer {
    QByteArray head;   // status line and headers, up to and including the empty line
    QByteArray piece;  // sent again and again
    std::chrono::milliseconds pace{1000};
};

// What a LoopbackHttpServer says to every request it receives.
struct CannedHttpAnswer {
    QByteArray body = {};
    QByteArray status = "200 OK";
    QList<QByteArray> extraHeaders = {};  // whole header lines, e.g. "Location: /elsewhere"
    std::chrono::milliseconds delay{0};   // wait this long before answering
    bool silent = false;                  // read the request, then never answer
    std::optional<EndlessHttpAnswer> endless = std::nullopt;  // instead of all of the above
};

// Answers given in turn: the n-th request gets the n-th, and every request after the last one
// that one.
struct CannedHttpAnswersInTurn {
    QList<CannedHttpAnswer> answers;
};

// A small HTTP/1.1 server on 127.0.0.1 for tests, on a free port chosen by the system (or on
// `port`, for a program whose service address is built in). It runs
// its own thread, so a test may call a blocking client against it, and it answers each
// connection once with the canned answer, then closes it. It stops when destroyed.
class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(CannedHttpAnswer answer, quint16 port = 0);
    explicit LoopbackHttpServer(CannedHttpAnswersInTurn inTurn, quint16 port = 0);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    quint16 Port() const;
    WebEndpoint Endpoint() const;  // http://127.0.0.1:<port>
    QString Url(const QString& pathAndQuery) const;

    // The head (request line and headers) of every request received so far, oldest first.
    QList<QByteArray> ReceivedRequests() const;

  private:
    class Thread;
    std::unique_ptr<Thread> thread_;
    quint16 port_ = 0;
};

// The request target ("/path?query") of a request head.
QByteArray RequestTarget(const QByteArray& requestHead);

// The value of header `name` in a request head, or empty when it is absent.
QByteArray RequestHeader(const QByteArray& requestHead, const QByteArray& name);

// A port on 127.0.0.1 that nothing listens on (the system chose it free a moment ago).
quint16 UnusedLoopbackPort();
