#pragma once

#include <QByteArray>
#include <QString>

// One blocking HTTP GET with connect and total time-outs of its own.
struct HttpGetResult {
    enum class Outcome {
        Response,    // the server answered; body holds at most the bytes asked for
        NoResponse,  // nothing could be fetched: unreachable, refused, timed out
        Exception,   // the request could not even be made (malformed address, client failure)
    };
    Outcome outcome = Outcome::NoResponse;
    QByteArray body;
};

class IHttpClient {
  public:
    virtual ~IHttpClient() = default;
    // Sends `url` exactly as given and returns at most the first `maxBytes` bytes of the body.
    virtual HttpGetResult Get(const QString& url, qsizetype maxBytes) = 0;
};
