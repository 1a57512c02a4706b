#include "support/loopback_http_server.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <future>
#include <stdexcept>

namespace {

// The empty line that ends a request's head.
const QByteArray kEndOfHead = "\r\n\r\n";

QByteArray ResponseBytes(const CannedHttpAnswer& answer) {
    // For example the body "ok" gives Content-Length: 2; Connection: close matches the server's
    // one answer per connection.
    QByteArray bytes = "HTTP/1.1 " + answer.status + "\r\n";
    bytes += "Content-Type: text/plain\r\n";
    bytes += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    bytes += "Connection: close\r\n";
    for (const QByteArray& header : answer.extraHeaders) {
        bytes += header + "\r\n";
    }
    return bytes + "\r\n" + answer.body;
}

}  // namespace

// The server's objects live and die on this thread; the test thread only reads the port and the
// recorded requests.
class LoopbackHttpServer::Thread : public QThread {
  public:
    Thread(QList<CannedHttpAnswer> answers, quint16 port)
        : answers_(std::move(answers)), wantedPort_(port) {}

    // Blocks until run() has bound the port or failed; the promise gives its future only once, so
    // this is called once.
    quint16 WaitForPort() { return portPromise_.get_future().get(); }

    // Returns a copy taken under the lock, since the server thread may be appending at the same
    // time.
    QList<QByteArray> Requests() const {
        QMutexLocker lock(&mutex_);
        return requests_;
    }

  protected:
    void run() override {
        QTcpServer server;
        // A failure still sets the promise, so the waiting constructor wakes with 0 instead of
        // blocking forever.
        if (!server.listen(QHostAddress::LocalHost, wantedPort_)) {
            portPromise_.set_value(0);
            return;
        }
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            // One signal may stand for several pending connections, so all of them are taken.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                Serve(socket);
            }
        });
        portPromise_.set_value(server.serverPort());
        // Runs until quit() from the destructor; server is a local of run(), so it is destroyed on
        // this thread.
        exec();
    }

  private:
    void Serve(QTcpSocket* socket) {
        // Shared by every readyRead of this socket, so the head can arrive in several reads.
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            const bool headWasComplete = received->contains(kEndOfHead);
            *received += socket->readAll();
            // The answer is chosen only on the read where the head first becomes complete; later
            // reads, such as a body, are ignored.
            if (headWasComplete || !received->contains(kEndOfHead)) {
                return;
            }
            // The request's position picks the answer, and requests past the list reuse the last
            // one: with two answers, the third request gets index min(2, 1) = 1.
            const CannedHttpAnswer& answer = answers_[std::min(
                Record(received->left(received->indexOf(kEndOfHead))), answers_.size() - 1)];
            if (answer.endless) {
                AnswerWithoutEnd(socket, *answer.endless);
            } else if (!answer.silent) {
                // The timer is owned by the socket, so a delayed answer is dropped if the socket
                // goes away first.
                QTimer::singleShot(answer.delay, socket,
                                   [socket, response = ResponseBytes(answer)] {
                                       socket->write(response);
                                       socket->disconnectFromHost();
                                   });
            }
        });
        // The socket is deleted on this thread once the client or the answer closes it.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    static void AnswerWithoutEnd(QTcpSocket* socket, const EndlessHttpAnswer& answer) {
        socket->write(answer.head);
        // The pacer is the socket's child, so it stops writing when the socket is deleted after a
        // disconnect.
        auto* pacer = new QTimer(socket);
        QObject::connect(pacer, &QTimer::timeout, socket,
                         [socket, piece = answer.piece] { socket->write(piece); });
        pacer->start(answer.pace);
    }

    // Keeps the request's head; its place among the requests received, from 0.
    qsizetype Record(const QByteArray& head) {
        QMutexLocker lock(&mutex_);
        requests_.append(head);
        return requests_.size() - 1;
    }

    const QList<CannedHttpAnswer> answers_;
    const quint16 wantedPort_;
    std::promise<quint16> portPromise_;
    mutable QMutex mutex_;
    QList<QByteArray> requests_;
};

LoopbackHttpServer::LoopbackHttpServer(CannedHttpAnswer answer, quint16 port)
    : LoopbackHttpServer(CannedHttpAnswersInTurn{{std::move(answer)}}, port) {}

// Recorded requests and answer selection span all connections, so in-turn answers follow the order
// of requests across connections.
LoopbackHttpServer::LoopbackHttpServer(CannedHttpAnswersInTurn inTurn, quint16 port)
    : thread_(std::make_unique<Thread>(std::move(inTurn.answers), port)) {
    // A proxy set in the environment would carry the test's requests off this machine.
    qputenv("no_proxy", "127.0.0.1,localhost");
    // Both spellings are set because clients differ in which one they read.
    qputenv("NO_PROXY", "127.0.0.1,localhost");
    thread_->start();
    port_ = thread_->WaitForPort();
    if (port_ == 0) {
        // The thread has already left run(); waiting joins it before the throw destroys it.
        thread_->wait();
        throw std::runtime_error("the loopback HTTP server could not listen on 127.0.0.1");
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Ending the event loop lets run() return and destroy the server and its sockets before the
    // thread object goes.
    thread_->quit();
    thread_->wait();
}

quint16 LoopbackHttpServer::Port() const {
    return port_;
}

WebEndpoint LoopbackHttpServer::Endpoint() const {
    return {QStringLiteral("http"), QStringLiteral("127.0.0.1"), QString::number(port_)};
}

QString LoopbackHttpServer::Url(const QString& pathAndQuery) const {
    return Endpoint().BaseUrl() + pathAndQuery;
}

QList<QByteArray> LoopbackHttpServer::ReceivedRequests() const {
    return thread_->Requests();
}

QByteArray RequestTarget(const QByteArray& requestHead) {
    // For example "GET /a?b HTTP/1.1" splits into three parts and gives "/a?b"; any other shape
    // gives an empty array.
    const QList<QByteArray> requestLine = requestHead.left(requestHead.indexOf("\r\n")).split(' ');
    return requestLine.size() == 3 ? requestLine[1] : QByteArray();
}

QByteArray RequestHeader(const QByteArray& requestHead, const QByteArray& name) {
    // Matching is case-insensitive and the first matching line wins; trimming removes the space
    // after the colon and the line's trailing "\r".
    const QByteArray wanted = name.toLower() + ':';
    for (const QByteArray& line : requestHead.split('\n')) {
        if (line.toLower().startsWith(wanted)) {
            return line.mid(wanted.size()).trimmed();
        }
    }
    return {};
}

quint16 UnusedLoopbackPort() {
    // The probe closes on return, freeing the port; if it could not listen, the port is 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
