#pragma once

#include <optional>
#include <string>
#include <string_view>

// The C library's allocator keeps a few freed small blocks per size in a cache of each thread.
// To the allocator they are still in use, so the pages they lie on stay resident when the
// dialer hands its freed memory back after a call, and over a day of calls its footprint creeps
// up by those pages. The C library reads that cache's size only as a process starts, from the
// environment: the dialer's launcher sets it before it starts the window program.

// The environment's allocator settings with the per-thread caches turned off; nothing to change
// (nullopt) when the settings already name the caches' size, as a user may on purpose.
std::optional<std::string> AllocatorSettingsWithoutThreadCaches(const char* current);

// The window program the launcher at `launcherPath` starts: the file beside it, named after it.
std::string WindowProgramOf(std::string_view launcherPath);

// The name of the environment variable that holds the allocator's settings.
inline constexpr char kAllocatorSettingsVariable[] = "GLIBC_TUNABLES";
