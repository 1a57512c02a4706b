/*
 * Checks that SipTransportNamed and MediaEncryptionNamed accept exactly the lowercase names udp,
 * tcp, tls and off, optional, mandatory, and give an empty result for anything else.
 */
#include <gtest/gtest.h>

#include "platform/provider_config.h"

// The build configuration accepts these names only; the code reads them the same way.
TEST(ProviderTransportNames, ReadTheBuildConfigurationsNamesAndNoOthers) {
    EXPECT_EQ(SipTransportNamed("udp"), SipTransport::Udp);
    EXPECT_EQ(SipTransportNamed("tcp"), SipTransport::Tcp);
    EXPECT_EQ(SipTransportNamed("tls"), SipTransport::Tls);
    EXPECT_EQ(MediaEncryptionNamed("off"), MediaEncryption::Off);
    EXPECT_EQ(MediaEncryptionNamed("optional"), MediaEncryption::Optional);
    EXPECT_EQ(MediaEncryptionNamed("mandatory"), MediaEncryption::Mandatory);
    // Matching is case-sensitive: "TLS" is rejected, as are an empty name and near-misses.
    for (const char* unknown : {"", "TLS", "sctp", "srtp", "on"}) {
        EXPECT_FALSE(SipTransportNamed(unknown)) << unknown;
        EXPECT_FALSE(MediaEncryptionNamed(unknown)) << unknown;
    }
}
