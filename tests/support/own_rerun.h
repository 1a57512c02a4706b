#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a run of this test binary inside another program ended with.
struct OwnRerun {
    bool finished = false;  // false: it did not end within the bound and was ended
    int exitCode = -1;
    QString output;  // its standard output and error, merged
};

// Runs this test binary again with `arguments`, as the last program of `wrapper` (the programs
// and arguments that come before it: a virtual X server, a session bus ...), with `environment`
// over this process's own. It runs in a process group of its own, which is ended as a whole
// afterwards, so nothing it started outlives it.
OwnRerun RunThisBinaryWithin(const QStringList& wrapper, const QProcessEnvironment& environment,
                             const QStringList& arguments, int boundMs);
