#pragma once

#include <QTimer>

#include "dialer/dialer.h"

// The dialer's timers, found by their names: the window's flashing while a call waits, the
// count of a connected call's duration, and the beat of the tones of a number being dialled.
inline QTimer& FlashTimer(Dialer& dialer) {
    return *dialer.findChild<QTimer*>(QStringLiteral("flashTimer"));
}
inline QTimer& DurationTimer(Dialer& dialer) {
    return *dialer.findChild<QTimer*>(QStringLiteral("durationTimer"));
}
inline QTimer& DialPreviewTimer(Dialer& dialer) {
    return *dialer.findChild<QTimer*>(QStringLiteral("dialPreviewTimer"));
}
