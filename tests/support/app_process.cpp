/*
 * Sets up a throwaway home for the dialer and runs the dialer binary in it. AppSandbox creates the
 * runtime and work directories inside a temporary directory. It builds the child's environment
 * from the test's own, points home, the XDG directories and two log paths inside the sandbox, then
 * applies the caller's overrides and removals. It reads those logs back as lines. AppProcess
 * starts the binary with that environment and kills it on destruction. The lock helpers read the
 * single-instance lock file in the runtime directory to see which pid holds it.
 */
#include "support/app_process.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTest>

#include "platform/ui/app_identity.h"

AppSandbox::AppSandbox() {
    QDir(home_.path()).mkpath(QStringLiteral("runtime"));
    QDir(home_.path()).mkpath(QStringLiteral("work"));
    // The XDG base directory rules require the runtime directory to be accessible by its owner
    // alone.
    QFile::setPermissions(RuntimeDirectory(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment AppSandbox::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeDirectory());
    env.insert(QStringLiteral("NORVEXA_TEST_MESSAGE_LOG"),
               home_.path() + QStringLiteral("/messages.log"));
    env.insert(QStringLiteral("NORVEXA_TEST_NUMBER_LOG"),
               home_.path() + QStringLiteral("/number-box.log"));
    // Overrides come after the sandbox's own values so they win. Removals come last, so a removed
    // name is gone even when the sandbox or an override set it.
    env.insert(overrides_);
    for (const QString& name : removed_) {
        env.remove(name);
    }
    return env;
}

namespace {

QStringList LinesOf(const QString& path) {
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    // A log that is absent or unreadable gives an empty list; empty lines are dropped, so a
    // trailing newline adds no entry.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

QStringList AppSandbox::Messages() const {
    return LinesOf(home_.path() + QStringLiteral("/messages.log"));
}

QStringList AppSandbox::NumberBoxTexts() const {
    return LinesOf(home_.path() + QStringLiteral("/number-box.log"));
}

AppProcess::AppProcess(const AppSandbox& sandbox, const QStringList& arguments) {
    process_.setProcessEnvironment(sandbox.Environment());
    process_.setWorkingDirectory(sandbox.WorkingDirectory());
    // The dialer's stderr shows in the test's output; its stdout is discarded.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(QStringLiteral(NORVEXA_APP_BINARY), arguments);
    process_.waitForStarted(30000);
}

AppProcess::~AppProcess() {
    Kill();
}

bool AppProcess::WaitForExit(int milliseconds) {
    return process_.waitForFinished(milliseconds);
}

void AppProcess::Kill() {
    // Only a running process is killed, and the wait of up to 30 s lets the destructor return with
    // the child reaped.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(30000);
    }
}

qint64 SingleInstanceLockOwner(const AppSandbox& sandbox) {
    QLockFile lock(sandbox.RuntimeDirectory() + QLatin1Char('/') +
                   AppIdentity::kSingleInstanceName + QStringLiteral(".lock"));
    qint64 pid = 0;
    QString host, application;
    // 0 when there is no lock file or it cannot be read, a value no running process's pid equals.
    return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

bool WaitUntilLockHeldBy(const AppSandbox& sandbox, const AppProcess& process) {
    constexpr int kGenerousMs = 60000;
    // Polls while processing events, so a dialer that has not taken the lock yet, or an earlier
    // one still holding it, keeps the wait going for up to 60 s.
    return QTest::qWaitFor([&] { return SingleInstanceLockOwner(sandbox) == process.Pid(); },
                           kGenerousMs);
}
