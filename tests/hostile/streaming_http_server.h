#pragma once

#include <QByteArray>
#include <chrono>
#include <memory>

#include "platform/provider_config.h"

// How a StreamingHttpServer answers: the head at once, then one piece after another at a fixed
// pace, for as long as the client stays connected.
struct StreamedHttpAnswer {
    QByteArray head;   // status line and headers, up to and including the empty line
    QByteArray piece;  // sent again and again
    std::chrono::milliseconds pace{1000};
};

// A server on 127.0.0.1 that never finishes its answer: a byte a second, a chunked body that
// never ends. It runs its own thread, so a blocking client may be called against it; it stops
// when destroyed.
class StreamingHttpServer {
  public:
    explicit StreamingHttpServer(StreamedHttpAnswer answer);
    ~StreamingHttpServer();
    StreamingHttpServer(const StreamingHttpServer&) = delete;
    StreamingHttpServer& operator=(const StreamingHttpServer&) = delete;

    WebEndpoint Endpoint() const;
    // How many pieces went out so far, over all connections.
    int PiecesSent() const;

  private:
    class Thread;
    std::unique_ptr<Thread> thread_;
    quint16 port_ = 0;
};
