#include "platform/clock.h"

#include <QThread>

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

void SystemClock::Sleep(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}
