/*
 * Reruns this test binary as the last program of a wrapper command, with the given variables laid
 * over the system environment, and reports whether it ended within the bound, its exit code and
 * its merged output.
 */
#include "support/own_rerun.h"

#include <sys/types.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>
#include <csignal>

OwnRerun RunThisBinaryWithin(const QStringList& wrapper, const QProcessEnvironment& environment,
                             const QStringList& arguments, int boundMs) {
    QProcess run;
    QProcessEnvironment combined = QProcessEnvironment::systemEnvironment();
    combined.insert(environment);
    run.setProcessEnvironment(combined);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child before exec: setpgid(0, 0) makes it lead a new group whose id is its own
    // pid.
    run.setChildProcessModifier([] { ::setpgid(0, 0); });
    const QStringList command =
        wrapper + QStringList{QCoreApplication::applicationFilePath()} + arguments;
    run.start(command.first(), command.mid(1));
    OwnRerun result;
    if (!run.waitForStarted(boundMs)) {
        return result;
    }
    // The pid is also the group id, so the negated id below signals every process in the group,
    // including any the wrapper started that outlive it, whether or not the run finished.
    const qint64 group = run.processId();
    result.finished = run.waitForFinished(boundMs);
    ::kill(static_cast<pid_t>(-group), SIGKILL);
    run.waitForFinished(boundMs);
    result.exitCode = result.finished ? run.exitCode() : -1;
    result.output = QString::fromLocal8Bit(run.readAll());
    return result;
}
