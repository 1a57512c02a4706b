/*
 * Reads the local wall-clock time afresh on each call.
 */
#include "platform/clock.h"

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}
