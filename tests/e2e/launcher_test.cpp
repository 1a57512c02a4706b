/*
 * Starts the dialer's launcher in a sandbox and reads the started process's /proc entries to check
 * which program it runs and what environment it carries. A user's own GL setting must stand, and a
 * launcher copied alone into an empty folder must fail with exit code 127 and name the window
 * program it could not start.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/app_process.h"

namespace {

constexpr int kGenerousMs = 60000;

// Reads the process's environment as NUL-separated entries; an unreadable file gives an empty
// list, so the contains checks fail rather than crash.
QList<QByteArray> EnvironmentOf(qint64 pid) {
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    return environment.open(QIODevice::ReadOnly) ? environment.readAll().split('\0')
                                                 : QList<QByteArray>();
}

TEST(Launcher, TheWindowProgramRunsInTheLaunchersProcessWithTheThreadCachesAndGlOff) {
    AppSandbox sandbox;
    AppProcess dialer(sandbox);
    // The window program holds the single-instance lock: it is the process that was started.
    ASSERT_TRUE(WaitUntilLockHeldBy(sandbox, dialer));

    const QString proc = QStringLiteral("/proc/%1/").arg(dialer.Pid());
    // The pid that was started must now run the -window binary, compared after resolving links on
    // both sides.
    EXPECT_EQ(QFileInfo(proc + "exe").symLinkTarget(),
              QFileInfo(QStringLiteral(NORVEXA_APP_BINARY "-window")).canonicalFilePath());
    const QList<QByteArray> environment = EnvironmentOf(dialer.Pid());
    EXPECT_TRUE(environment.contains("GLIBC_TUNABLES=glibc.malloc.tcache_count=0"));
    EXPECT_TRUE(environment.contains("QT_XCB_GL_INTEGRATION=none"));
}

TEST(Launcher, AUsersOwnGlIntegrationStands) {
    AppSandbox sandbox;
    sandbox.SetEnvironment(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("xcb_glx"));
    AppProcess dialer(sandbox);
    ASSERT_TRUE(WaitUntilLockHeldBy(sandbox, dialer));
    EXPECT_TRUE(EnvironmentOf(dialer.Pid()).contains("QT_XCB_GL_INTEGRATION=xcb_glx"));
}

TEST(Launcher, WithoutTheWindowProgramItSaysWhatIsMissingAndFails) {
    QTemporaryDir alone;
    const QString launcher = alone.filePath(QStringLiteral("norvexa-softphone"));
    // Only the launcher is copied, so the -window program it expects beside itself is absent.
    ASSERT_TRUE(QFile::copy(QStringLiteral(NORVEXA_APP_BINARY), launcher));

    QProcess process;
    process.start(launcher, {});
    ASSERT_TRUE(process.waitForFinished(kGenerousMs));
    EXPECT_EQ(process.exitCode(), 127);
    EXPECT_TRUE(
        process.readAllStandardError().contains("cannot start " + (launcher + "-window").toUtf8()))
        << launcher.toStdString();
}

}  // namespace
