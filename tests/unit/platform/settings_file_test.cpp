#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/settings/settings_store.h"
#include "support/data_files.h"

namespace {

const QString kDocumentedFile = QStringLiteral("~/.config/Tavro/SoftPhone.ini");

// The README and the manual page tell a user where to edit the settings by hand: a file of
// another name is one the dialer never reads.
TEST(SettingsFileTest, TheDocumentsNameTheFileTheDialerKeeps) {
    for (const char* document : {"README.md", "resources/norvexa-softphone.1"}) {
        const QByteArray text = ReadBytes(QStringLiteral(NORVEXA_SOURCE_DIR "/") + document);
        EXPECT_TRUE(text.contains(kDocumentedFile.toUtf8())) << document << " names another file";
    }
}

// test_main points XDG_CONFIG_HOME, which stands for ~/.config, at a temporary folder.
TEST(SettingsFileTest, TheDialerKeepsItsSettingsInTheDocumentedFile) {
    const QString configFolder = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(configFolder.isEmpty());
    QSettingsStore store;
    ASSERT_EQ(store.FilePath(),
              configFolder + kDocumentedFile.mid(QStringLiteral("~/.config").size()));
    ASSERT_TRUE(store.SetValue(QStringLiteral("UserName"), QStringLiteral("subscriber")));
    EXPECT_TRUE(QFileInfo::exists(store.FilePath()));
}

}  // namespace
