#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "support/app_process.h"
#include "support/data_files.h"
#include "support/qt_printers.h"

namespace {

constexpr int kGenerousMs = 60000;

bool Shown(const AppSandbox& sandbox, const QString& message) {
    return QTest::qWaitFor([&] { return sandbox.Messages().contains(message); }, kGenerousMs);
}

// The folder for the call logs cannot be made (a file stands where its parent would be): the
// dialer says so once, as it starts, and writes nothing into its working directory.
TEST(UnmadeDataFolder, TheDialerSaysSoOnceAndWritesNothingInItsWorkingDirectory) {
    AppSandbox sandbox;
    const QString blocker = sandbox.Home() + QStringLiteral("/not-a-folder");
    WriteBytes(blocker, "x");
    sandbox.SetEnvironment(QStringLiteral("XDG_DATA_HOME"), blocker + QStringLiteral("/data"));
    const QString told = QStringLiteral(
                             "NorvexaSoftphone|The folder for your call logs could not be made: "
                             "%1/data/Tavro/SoftPhone. Calls and contacts will be kept only until "
                             "you close the dialer.")
                             .arg(blocker);

    AppProcess dialer(sandbox);
    ASSERT_TRUE(Shown(sandbox, told)) << sandbox.Messages().join('\n').toStdString();
    if (!QFileInfo::exists(QStringLiteral("/dev/snd"))) {
        // The sound card check ends the start-up on a machine without sound devices.
        ASSERT_TRUE(
            Shown(sandbox, QStringLiteral("NorvexaSoftphone|Please check your sound card driver")));
    }
    EXPECT_TRUE(dialer.IsRunning());
    EXPECT_EQ(sandbox.Messages().count(told), 1) << sandbox.Messages().join('\n').toStdString();
    EXPECT_EQ(QDir(sandbox.WorkingDirectory())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{});
    EXPECT_TRUE(QFileInfo(blocker).isFile());
}

}  // namespace
