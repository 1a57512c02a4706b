#pragma once

#include <chrono>
#include <stop_token>

#include "platform/http/http_client.h"

// The HTTP service on libcurl: a GET that never outlasts its time-outs, so a silent or
// unreachable server cannot hold anything up for long. Each request started runs on a thread of
// its own; abandoning it stops the transfer within about a second.
class CurlHttpClient : public IHttpClient {
  public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{5000};
    static constexpr std::chrono::milliseconds kDefaultTotalTimeout{8000};

    explicit CurlHttpClient(std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout,
                            std::chrono::milliseconds totalTimeout = kDefaultTotalTimeout);

    std::unique_ptr<HttpRequest> StartGet(const QString& url, qsizetype maxBytes, QObject& receiver,
                                          Done done) override;

    // The same GET on the calling thread, blocking until it ends; `stop` ends it early, without
    // a response.
    HttpGetResult Get(const QString& url, qsizetype maxBytes, std::stop_token stop = {}) const;

  private:
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds totalTimeout_;
};
