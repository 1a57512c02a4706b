/*
 * Reruns only the current GoogleTest test in a fresh copy of this binary, optionally behind a
 * wrapper command, with extra variables laid over the system environment. The child leads its own
 * process group, which is killed with SIGKILL after the wait whatever the outcome.
 */
#include "support/test_rerun.h"

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <csignal>

RerunResult RunThisTestAgain(const QProcessEnvironment& added, int boundMs,
                             const QStringList& wrapper) {
    // Must be called from inside a running test; outside one, GoogleTest returns no test info.
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(added);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setChildProcessModifier([] { ::setpgid(0, 0); });
    QStringList command = wrapper;
    command << QCoreApplication::applicationFilePath()
            << QStringLiteral("--gtest_filter=%1.%2").arg(self->test_suite_name(), self->name());
    run.start(command.takeFirst(), command);
    if (!run.waitForStarted(boundMs)) {
        return {};
    }
    const qint64 group = run.processId();
    const bool finished = run.waitForFinished(boundMs);
    ::kill(static_cast<pid_t>(-group), SIGKILL);
    run.waitForFinished(boundMs);
    RerunResult result;
    result.output = QString::fromLocal8Bit(run.readAll());
    // -1 when the run overran the bound or ended by a signal.
    result.exitCode = finished && run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
    return result;
}
