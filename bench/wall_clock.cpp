/*
 * Reads the real-time clock and returns whole microseconds since the epoch.
 */
#include "wall_clock.h"

#include <ctime>

qint64 WallMicros() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
