#include <gtest/gtest.h>
#include <nss.h>

#include "platform/rtc/nss_context_hold.h"

// The hold must really initialise NSS (or the engine's cipher self-tests load and unload it over
// and over) and must shut it down again (or its modules stay in memory for the whole session).
TEST(NssContextHold, NssStaysInitialisedWhileHeldAndShutsDownWithTheLastHold) {
    if (NSS_IsInitialized()) {
        GTEST_SKIP() << "an engine earlier in this process still holds NSS";
    }
    {
        const NssContextHold outer;
        ASSERT_TRUE(outer.Holding());
        EXPECT_TRUE(NSS_IsInitialized());
        {
            // What the engine's SRTP library does for each cipher while the hold lives.
            const NssContextHold cipherTest;
            EXPECT_TRUE(cipherTest.Holding());
        }
        EXPECT_TRUE(NSS_IsInitialized());
    }
    EXPECT_FALSE(NSS_IsInitialized());
}
