#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QObject;

// What one HTTP GET with connect and total time-outs of its own brought back.
struct HttpGetResult {
    enum class Outcome {
        Response,    // the server answered; body holds at most the bytes asked for
        NoResponse,  // nothing could be fetched: unreachable, refused, timed out
        Exception,   // the request could not even be made (malformed address, client failure)
    };
    Outcome outcome = Outcome::NoResponse;
    QByteArray body;
};

// A GET under way away from the thread that started it. Destroying it, on that thread, abandons
// the GET: its result is never delivered, and the destructor returns once the worker has let go
// of everything it was handed.
class HttpRequest {
  public:
    virtual ~HttpRequest() = default;
};

class IHttpClient {
  public:
    using Done = std::function<void(const HttpGetResult&)>;

    virtual ~IHttpClient() = default;
    // Starts a GET of `url`, sent exactly as given, and returns at once: a slow server never
    // holds up the caller. `done` is later called on `receiver`'s thread, from its event loop,
    // with at most the first `maxBytes` bytes of the body, unless the request was destroyed
    // first. The receiver must outlive the request.
    virtual std::unique_ptr<HttpRequest> StartGet(const QString& url, qsizetype maxBytes,
                                                  QObject& receiver, Done done) = 0;
};
