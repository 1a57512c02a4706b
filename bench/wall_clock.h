#pragma once

#include <QtGlobal>

// Microseconds since the epoch on the system's real-time clock: the clock SIPp stamps its
// message trace with, so that moments seen here and there can be subtracted.
qint64 WallMicros();
