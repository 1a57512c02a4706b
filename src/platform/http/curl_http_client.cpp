#include "platform/http/curl_http_client.h"

#include <curl/curl.h>

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <memory>
#include <thread>

namespace {

constexpr char kUserAgent[] = "NorvexaSoftphone";
constexpr long kMaxRedirects = 5;

// curl_global_init is called once per process, on first use, from whichever thread gets there
// first (a function-local static is initialised exactly once). It is never cleaned up: the
// library stays usable until the process ends.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct BodySink {
    QByteArray body;
    qsizetype maxBytes = 0;
    bool capReached = false;
};

// Keeps the first maxBytes bytes; once more arrives, refusing the rest makes curl stop reading.
size_t AppendUpToCap(char* data, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<BodySink*>(userData);
    const size_t offered = size * count;
    const size_t room =
        static_cast<size_t>(std::max<qsizetype>(sink->maxBytes - sink->body.size(), 0));
    const size_t taken = std::min(offered, room);
    sink->body.append(data, static_cast<qsizetype>(taken));
    if (taken < offered) {
        sink->capReached = true;
    }
    return taken;
}

// Failures before anything went on the wire: the request itself cannot be made. Everything else
// (name not resolved, refused, unreachable, timed out, connection dropped, answer cut short,
// endless redirects) means the server gave no usable response.
bool IsRequestFault(CURLcode code) {
    switch (code) {
        case CURLE_FAILED_INIT:
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_NOT_BUILT_IN:
        case CURLE_OUT_OF_MEMORY:
        case CURLE_BAD_FUNCTION_ARGUMENT:
        case CURLE_UNKNOWN_OPTION:
            return true;
        default:
            return false;
    }
}

// curl asks at least about once a second, even while the server is silent, so an abandoned
// request lets go of its thread within about that time.
int AbortWhenStopped(void* userData, curl_off_t /*downloadTotal*/, curl_off_t /*downloaded*/,
                     curl_off_t /*uploadTotal*/, curl_off_t /*uploaded*/) {
    return static_cast<const std::stop_token*>(userData)->stop_requested() ? 1 : 0;
}

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;

bool Configure(CURL* handle, const QByteArray& url, BodySink& sink, const std::stop_token& stop,
               std::chrono::milliseconds connectTimeout, std::chrono::milliseconds totalTimeout) {
    // Only web addresses: a redirect must not lead curl to files or other protocols. The proxy
    // comes from the environment (http_proxy, no_proxy ...), which curl reads by default.
    const CURLcode results[] = {
        curl_easy_setopt(handle, CURLOPT_URL, url.constData()),
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L),
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects),
        curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent),
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(connectTimeout.count())),
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout.count())),
        // Time-outs by signal would disturb other threads; curl's threaded resolver keeps name
        // look-ups within the time-outs without them.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L),
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendUpToCap),
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink),
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L),
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopped),
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &stop),
    };
    return std::all_of(std::begin(results), std::end(results),
                       [](CURLcode code) { return code == CURLE_OK; });
}

// A GET on a thread of its own, its result posted to the receiver's thread. Destroying it asks
// the transfer to stop and waits for the thread; a result already posted is then not delivered.
class CurlRequest : public HttpRequest {
  public:
    CurlRequest(const CurlHttpClient& client, const QString& url, qsizetype maxBytes,
                QObject& receiver, IHttpClient::Done done)
        : worker_([client, url, maxBytes, receiver = &receiver, done = std::move(done),
                   abandoned = abandoned_](std::stop_token stop) {
              const HttpGetResult result = client.Get(url, maxBytes, stop);
              if (stop.stop_requested()) {
                  return;
              }
              QMetaObject::invokeMethod(
                  receiver,
                  [abandoned, done, result] {
                      if (!*abandoned) {
                          done(result);
                      }
                  },
                  Qt::QueuedConnection);
          }) {}

    ~CurlRequest() override { *abandoned_ = true; }

  private:
    // Read and written on the receiver's thread only; the worker just carries it along.
    std::shared_ptr<bool> abandoned_ = std::make_shared<bool>(false);
    std::jthread worker_;  // last: it stops and is joined before the rest goes
};

}  // namespace

CurlHttpClient::CurlHttpClient(std::chrono::milliseconds connectTimeout,
                               std::chrono::milliseconds totalTimeout)
    : connectTimeout_(connectTimeout), totalTimeout_(totalTimeout) {}

std::unique_ptr<HttpRequest> CurlHttpClient::StartGet(const QString& url, qsizetype maxBytes,
                                                      QObject& receiver, Done done) {
    return std::make_unique<CurlRequest>(*this, url, maxBytes, receiver, std::move(done));
}

HttpGetResult CurlHttpClient::Get(const QString& url, qsizetype maxBytes,
                                  std::stop_token stop) const {
    if (!CurlReady()) {
        return {HttpGetResult::Outcome::Exception, {}};
    }
    const EasyHandle handle(curl_easy_init());
    if (!handle) {
        return {HttpGetResult::Outcome::Exception, {}};
    }
    const QByteArray address = url.toUtf8();
    BodySink sink;
    sink.maxBytes = maxBytes;
    if (!Configure(handle.get(), address, sink, stop, connectTimeout_, totalTimeout_)) {
        return {HttpGetResult::Outcome::Exception, {}};
    }
    const CURLcode code = curl_easy_perform(handle.get());
    // A body cut at maxBytes is a complete answer for the caller; any other failure after the
    // request went out leaves nothing trustworthy to show.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && sink.capReached)) {
        return {HttpGetResult::Outcome::Response, sink.body};
    }
    if (IsRequestFault(code)) {
        return {HttpGetResult::Outcome::Exception, {}};
    }
    return {HttpGetResult::Outcome::NoResponse, {}};
}
