/*
 * Runs a local HTTP server on a thread of its own whose answers never end. Each connection gets
 * the configured head once its request head has arrived, then the same piece at a fixed pace until
 * it disconnects. The constructor starts the thread and blocks until the thread reports its port,
 * or 0 when listening failed. The destructor stops the thread's event loop and joins it. The test
 * thread touches only the port and an atomic count of pieces sent.
 */
#include "hostile/streaming_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>

// The server's objects live and die on this thread; the test thread only reads the port and
// the count of pieces sent.
class StreamingHttpServer::Thread : public QThread {
  public:
    explicit Thread(StreamedHttpAnswer answer) : answer_(std::move(answer)) {}

    // Blocks until run() sets the promise; get_future may be taken only once from a std::promise,
    // so this is meant for a single call.
    quint16 WaitForPort() { return portPromise_.get_future().get(); }
    int PiecesSent() const { return piecesSent_.load(); }

  protected:
    void run() override {
        // The server lives on run()'s stack, so it and every socket it hands out belong to this
        // thread and go away when exec() returns.
        QTcpServer server;
        // Port 0 lets the system choose a free port; on failure 0 is published, which the waiting
        // constructor turns into an exception.
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            portPromise_.set_value(0);
            return;
        }
        // Connected before the port is published, so no client can reach the server before this
        // handler exists; the loop takes every connection queued since the last signal.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                Serve(socket);
            }
        });
        portPromise_.set_value(server.serverPort());
        exec();
    }

  private:
    // Answers once the request's head is in, then keeps sending until the client goes away.
    void Serve(QTcpSocket* socket) {
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            // Taken before appending, so the head goes out only on the read that first completes
            // "\r\n\r\n"; later bytes on the connection change nothing.
            const bool answered = received->contains("\r\n\r\n");
            *received += socket->readAll();
            if (answered || !received->contains("\r\n\r\n")) {
                return;
            }
            socket->write(answer_.head);
            // A child of the socket, so the timer stops and is deleted along with the socket once
            // the client disconnects.
            auto* pacer = new QTimer(socket);
            QObject::connect(pacer, &QTimer::timeout, socket, [this, socket] {
                socket->write(answer_.piece);
                ++piecesSent_;
            });
            pacer->start(answer_.pace);
        });
    }

    const StreamedHttpAnswer answer_;
    std::promise<quint16> portPromise_;
    std::atomic<int> piecesSent_{0};
};

StreamingHttpServer::StreamingHttpServer(StreamedHttpAnswer answer)
    : thread_(std::make_unique<Thread>(std::move(answer))) {
    // A proxy set in the environment would carry the test's requests off this machine.
    qputenv("no_proxy", "127.0.0.1,localhost");
    qputenv("NO_PROXY", "127.0.0.1,localhost");
    thread_->start();
    port_ = thread_->WaitForPort();
    if (port_ == 0) {
        // The thread is joined before throwing: thread_ is destroyed as the constructor unwinds,
        // and it must not be running then.
        thread_->wait();
        throw std::runtime_error("the streaming HTTP server could not listen on 127.0.0.1");
    }
}

StreamingHttpServer::~StreamingHttpServer() {
    // quit() ends exec() in run(); wait() joins before thread_ and its server objects are
    // destroyed.
    thread_->quit();
    thread_->wait();
}

WebEndpoint StreamingHttpServer::Endpoint() const {
    return {QStringLiteral("http"), QStringLiteral("127.0.0.1"), QString::number(port_)};
}

int StreamingHttpServer::PiecesSent() const {
    return thread_->PiecesSent();
}
