#include <gtest/gtest.h>

#include "support/app_process.h"
#include "support/qt_printers.h"

namespace {

constexpr int kGenerousMs = 60000;
const QString kSecondCopyMessage = QStringLiteral("NorvexaSoftphone|Another Instance is running");

TEST(SingleInstance, ASecondCopySaysSoOnceAndLeavesTheFirstRunning) {
    AppSandbox sandbox;
    AppProcess first(sandbox);
    ASSERT_TRUE(WaitUntilLockHeldBy(sandbox, first));

    AppProcess second(sandbox);
    ASSERT_TRUE(second.WaitForExit(kGenerousMs));
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(sandbox.Messages().count(kSecondCopyMessage), 1)
        << sandbox.Messages().join('\n').toStdString();
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(SingleInstanceLockOwner(sandbox), first.Pid());
}

TEST(SingleInstance, ALockLeftByACrashedCopyDoesNotBlockTheNextStart) {
    AppSandbox sandbox;
    AppProcess crashed(sandbox);
    ASSERT_TRUE(WaitUntilLockHeldBy(sandbox, crashed));
    crashed.Kill();

    AppProcess next(sandbox);
    EXPECT_TRUE(WaitUntilLockHeldBy(sandbox, next));
    EXPECT_TRUE(next.IsRunning());
    EXPECT_EQ(sandbox.Messages().count(kSecondCopyMessage), 0);
}

}  // namespace
