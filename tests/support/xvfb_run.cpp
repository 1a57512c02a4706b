/*
 * Runs this same test binary again, restricted by a gtest filter, under xvfb-run on Qt's xcb
 * platform in a process group of its own, and returns its merged stdout and stderr.
 */
#include "support/xvfb_run.h"

#include <signal.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

QString RunUnderXvfb(const QString& xvfbRun, const QString& filter,
                     const QProcessEnvironment& environment, int boundMs, int* exitCode) {
    QProcess run;
    QProcessEnvironment inside = QProcessEnvironment::systemEnvironment();
    inside.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    inside.insert(environment);
    run.setProcessEnvironment(inside);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // In the child, setpgid(0, 0) makes xvfb-run the leader of a new group whose id is its pid.
    // That lets the negative pid below reach Xvfb and the test too.
    run.setChildProcessModifier([] { ::setpgid(0, 0); });
    run.start(
        xvfbRun,
        {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1366x768x24"),
         QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + filter});
    if (!run.waitForStarted(boundMs)) {
        *exitCode = -1;
        return {};
    }
    const qint64 group = run.processId();
    const bool finished = run.waitForFinished(boundMs);
    ::kill(static_cast<pid_t>(-group), SIGKILL);
    run.waitForFinished(boundMs);
    *exitCode = finished ? run.exitCode() : -1;
    return finished ? QString::fromLocal8Bit(run.readAll()) : QString();
}
