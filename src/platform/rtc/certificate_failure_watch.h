#pragma once

#include <atomic>
#include <linphone++/linphone.hh>
#include <memory>
#include <string_view>

// Whether a line the engine logs says a TLS server's certificate failed verification.
bool IsCertificateVerificationFailure(std::string_view logMessage);

// Notices when the engine's SIP stack refuses a TLS server's certificate. The engine reports
// only an I/O error on the registration then, the same as for a server that cannot be reached;
// its log alone tells the two apart, so the user can be told which it was.
class CertificateFailureWatch final : public linphone::LoggingServiceListener,
                                      public std::enable_shared_from_this<CertificateFailureWatch> {
  public:
    // Starts watching the engine's log.
    static std::shared_ptr<CertificateFailureWatch> Start();
    // Stops watching: the engine's log holds on to the watch until then.
    void Stop();

    // Whether a certificate failed since the last time this was asked.
    bool TakeFailure() { return failed_.exchange(false); }

    void onLogMessageWritten(const std::shared_ptr<linphone::LoggingService>& service,
                             const std::string& domain, linphone::LogLevel level,
                             const std::string& message) override;

  private:
    std::atomic<bool> failed_{false};
};
