#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Runs the real dialer executable offscreen in a private home of its own, with a working
// directory of its own there. Its message boxes are written to a log and closed as soon as they
// show, and every text its number box takes to another log. The process is ended by its id when
// the object goes away.
class AppSandbox {
  public:
    AppSandbox();

    QString Home() const { return home_.path(); }
    QString RuntimeDirectory() const { return home_.path() + QStringLiteral("/runtime"); }
    QString WorkingDirectory() const { return home_.path() + QStringLiteral("/work"); }
    QStringList Messages() const;
    // The texts the number box took, in order.
    QStringList NumberBoxTexts() const;
    QProcessEnvironment Environment() const;
    // Sets a variable of the dialer's environment over the sandbox's own.
    void SetEnvironment(const QString& name, const QString& value) {
        overrides_.insert(name, value);
    }
    // Leaves a variable out of the dialer's environment, the sandbox's own included.
    void UnsetEnvironment(const QString& name) { removed_ << name; }

  private:
    QTemporaryDir home_;
    QProcessEnvironment overrides_;
    QStringList removed_;
};

class AppProcess {
  public:
    explicit AppProcess(const AppSandbox& sandbox, const QStringList& arguments = {});
    ~AppProcess();

    qint64 Pid() const { return process_.processId(); }
    bool IsRunning() const { return process_.state() == QProcess::Running; }
    bool WaitForExit(int milliseconds);
    int ExitCode() const { return process_.exitCode(); }
    void Kill();

  private:
    QProcess process_;
};

// The pid written in the single-instance lock of `sandbox`, or 0 when there is none.
qint64 SingleInstanceLockOwner(const AppSandbox& sandbox);
// Waits, with a generous bound, until `process` holds the single-instance lock of `sandbox`.
bool WaitUntilLockHeldBy(const AppSandbox& sandbox, const AppProcess& process);
