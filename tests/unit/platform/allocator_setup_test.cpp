/*
 * Tests that AllocatorSettingsWithoutThreadCaches adds glibc.malloc.tcache_count=0 to the current
 * glibc tunables, joined with ':', or returns nullopt when a tcache_count is already chosen. It
 * also tests that WindowProgramOf names the window program beside the launcher.
 */
#include <gtest/gtest.h>

#include "platform/allocator_setup.h"

namespace {

struct SettingsCase {
    const char* current;
    std::optional<std::string> launched;
};

TEST(AllocatorSettings, TheThreadCachesAreTurnedOffUnlessTheirSizeIsAlreadyChosen) {
    // An unset and an empty setting give the same result, and nullopt means the current setting is
    // kept as it is.
    const SettingsCase cases[] = {
        {nullptr, "glibc.malloc.tcache_count=0"},
        {"", "glibc.malloc.tcache_count=0"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.tcache_count=0"},
        {"glibc.malloc.tcache_count=3", std::nullopt},
        {"glibc.malloc.arena_max=2:glibc.malloc.tcache_count=7", std::nullopt},
    };
    for (const SettingsCase& settings : cases) {
        EXPECT_EQ(AllocatorSettingsWithoutThreadCaches(settings.current), settings.launched)
            << (settings.current != nullptr ? settings.current : "(unset)");
    }
}

TEST(AllocatorSettings, TheWindowProgramLiesBesideTheLauncher) {
    // The window program is the launcher's own path with "-window" appended.
    EXPECT_EQ(WindowProgramOf("/usr/bin/norvexa-softphone"), "/usr/bin/norvexa-softphone-window");
}

}  // namespace
