#include "platform/rtc/certificate_failure_watch.h"

bool IsCertificateVerificationFailure(std::string_view logMessage) {
    // As Debian's belle-sip words it over mbedtls: "SSL handshake failed : X509 - Certificate
    // verification failed, e.g. CRL, CA or signature check failed".
    return logMessage.find("SSL handshake failed") != std::string_view::npos &&
           logMessage.find("Certificate verification failed") != std::string_view::npos;
}

std::shared_ptr<CertificateFailureWatch> CertificateFailureWatch::Start() {
    auto watch = std::make_shared<CertificateFailureWatch>();
    linphone::LoggingService::get()->addListener(watch);
    return watch;
}

void CertificateFailureWatch::Stop() {
    linphone::LoggingService::get()->removeListener(shared_from_this());
}

void CertificateFailureWatch::onLogMessageWritten(
    const std::shared_ptr<linphone::LoggingService>& /*service*/, const std::string& /*domain*/,
    linphone::LogLevel level, const std::string& message) {
    if (level == linphone::LogLevel::Error && IsCertificateVerificationFailure(message)) {
        failed_ = true;
    }
}
