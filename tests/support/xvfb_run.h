#pragma once

#include <QProcessEnvironment>
#include <QString>

// Runs the tests `filter` of this test binary again inside a virtual X server (xvfb-run, a
// 1366x768 screen) on Qt's xcb platform, with `environment` over the test's own, and returns
// what they printed, or nothing when they did not end within `boundMs`. Everything the run
// started ends with it: it runs in a process group of its own, which is ended as a whole.
QString RunUnderXvfb(const QString& xvfbRun, const QString& filter,
                     const QProcessEnvironment& environment, int boundMs, int* exitCode);
