#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/data_directory.h"
#include "support/data_files.h"
#include "support/qt_printers.h"

namespace {

// The folder for the dialer's files is made when missing; where it cannot be, the files are
// kept in memory, and never in the working directory.
TEST(OpenDataDirectory, MakesTheFolderOrKeepsTheFilesInMemory) {
    QTemporaryDir home;
    WriteBytes(home.filePath("a-file"), "x");
    const struct {
        const char* what;
        QString folder;
        bool inMemory;
    } cases[] = {
        {"a folder to make", home.filePath("share/Tavro/SoftPhone"), false},
        {"a folder there already", home.path(), false},
        {"a folder under a file", home.filePath("a-file/Tavro/SoftPhone"), true},
        {"no folder named", QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DataDirectory directory = OpenDataDirectory(c.folder);
        EXPECT_EQ(directory.IsSessionOnly(), c.inMemory);
        if (c.inMemory) {
            EXPECT_EQ(directory.FilePath("Dialled.bin"), QString());
        } else {
            EXPECT_TRUE(QFileInfo(c.folder).isDir());
            EXPECT_EQ(directory.FilePath("Dialled.bin"), QDir(c.folder).filePath("Dialled.bin"));
        }
    }
    EXPECT_TRUE(QFileInfo(home.filePath("a-file")).isFile());
}

}  // namespace
