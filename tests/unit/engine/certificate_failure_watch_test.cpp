/*
 * Tests IsCertificateVerificationFailure on engine log lines. Among these lines, only the SSL
 * handshake failure that reports X509 certificate verification counts, not a refused connection or
 * an end of stream.
 */
#include <gtest/gtest.h>

#include "platform/rtc/certificate_failure_watch.h"

namespace {

struct LogCase {
    const char* message;
    bool certificateFailure;
};

class CertificateFailureLine : public testing::TestWithParam<LogCase> {};

TEST_P(CertificateFailureLine, IsToldApartFromOtherFailuresToConnect) {
    EXPECT_EQ(IsCertificateVerificationFailure(GetParam().message), GetParam().certificateFailure);
}

// The last case holds the phrase alone, so the phrase is not enough without the handshake line
// around it.
INSTANTIATE_TEST_SUITE_P(
    EngineLog, CertificateFailureLine,
    testing::Values(
        LogCase{"Channel [0x55addd0f5750]: SSL handshake failed : X509 - Certificate verification "
                "failed, e.g. CRL, CA or signature check failed",
                true},
        // A server that is down or speaks no TLS is not a certificate the user should doubt.
        LogCase{"Cannot connect to [TLS://127.0.0.1:46701]", false},
        LogCase{"Channel [0x55]: SSL handshake failed : SSL - The connection indicated an EOF",
                false},
        LogCase{"Certificate verification failed", false}));

}  // namespace
