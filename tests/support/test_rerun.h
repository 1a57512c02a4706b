#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a second run of a test printed and how it ended.
struct RerunResult {
    int exitCode = -1;  // -1 when it did not end within its bound
    QString output;
};

// Runs this test binary again for the test now running alone, with `added` over this process's
// environment (a variable a test can only set before its QApplication exists, say), and waits at
// most `boundMs` for it. With a `wrapper` (a program and its arguments, xvfb-run ... say) the
// binary runs under it. Everything it starts ends with it: it runs in a process group of its
// own, which is ended as a whole by the group's id.
RerunResult RunThisTestAgain(const QProcessEnvironment& added, int boundMs,
                             const QStringList& wrapper = {});
