/*
 * Builds the allocator settings with per-thread caches set to zero, and names the window program
 * the launcher starts.
 */
#include "platform/allocator_setup.h"

namespace {

constexpr std::string_view kThreadCacheSize = "glibc.malloc.tcache_count=";

}  // namespace

std::optional<std::string> AllocatorSettingsWithoutThreadCaches(const char* current) {
    const std::string_view settings = current != nullptr ? current : "";
    // A size the user already set, such as tcache_count=7, is kept.
    if (settings.find(kThreadCacheSize) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string withoutCaches(settings);
    // Entries are joined by a colon: "a=1" becomes "a=1:glibc.malloc.tcache_count=0".
    if (!withoutCaches.empty()) {
        withoutCaches += ':';
    }
    return withoutCaches.append(kThreadCacheSize).append("0");
}

std::string WindowProgramOf(std::string_view launcherPath) {
    return std::string(launcherPath) + "-window";
}
