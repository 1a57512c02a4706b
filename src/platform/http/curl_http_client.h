#pragma once

#include <chrono>

#include "platform/http/http_client.h"

// The HTTP service on libcurl: one blocking GET that never outlasts its time-outs, so a silent
// or unreachable server cannot freeze the window for long.
class CurlHttpClient : public IHttpClient {
  public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{5000};
    static constexpr std::chrono::milliseconds kDefaultTotalTimeout{8000};

    explicit CurlHttpClient(std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout,
                            std::chrono::milliseconds totalTimeout = kDefaultTotalTimeout);

    HttpGetResult Get(const QString& url, qsizetype maxBytes) override;

  private:
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds totalTimeout_;
};
