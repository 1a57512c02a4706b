/*
 * Tests how the browser module is found and when it is used. ModuleCandidates turns the
 * application folder and a ModuleLayout (the module's file name, its folder relative to the
 * binary, and a build-tree folder) into an ordered list of paths. FirstExistingFile takes the
 * first path in that list that is a regular file. ModuleBrowserFactory is built from that path.
 * The last test checks that, in an application not prepared for the browser, the factory reports
 * it cannot embed and creates no widget.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/browser/module_browser_factory.h"
#include "platform/module_paths.h"
#include "support/qt_printers.h"

namespace {

const QString kModule = QStringLiteral("libnorvexa-browser.so");

// The relative part is resolved against the application folder and ".." is folded away, so
// "/opt/norvexa/bin" with "../lib/norvexa-softphone" gives "/opt/norvexa/lib/norvexa-softphone/".
// A trailing slash in "/b/src/" is not doubled. An empty build tree or an empty application folder
// drops its candidate, and an empty module name gives no candidates at all.
TEST(BrowserModulePaths, TheInstalledModuleBesideTheBinaryComesBeforeTheBuildTreeOne) {
    const struct {
        const char* name;
        QString applicationDir;
        ModuleLayout layout;
        QStringList expected;
    } cases[] = {
        {"installed under a prefix",
         "/opt/norvexa/bin",
         {kModule, "../lib/norvexa-softphone", "/home/dev/build/src"},
         {"/opt/norvexa/lib/norvexa-softphone/" + kModule, "/home/dev/build/src/" + kModule}},
        {"multiarch library folder",
         "/usr/bin",
         {kModule, "../lib/x86_64-linux-gnu/norvexa-softphone", "/b/src/"},
         {"/usr/lib/x86_64-linux-gnu/norvexa-softphone/" + kModule, "/b/src/" + kModule}},
        {"no build tree compiled in",
         "/usr/local/bin/",
         {kModule, "../lib/norvexa-softphone", ""},
         {"/usr/local/lib/norvexa-softphone/" + kModule}},
        {"no application folder known",
         "",
         {kModule, "../lib/norvexa-softphone", "/b/src"},
         {"/b/src/" + kModule}},
        {"a build without the module", "/usr/bin", {"", "../lib/norvexa-softphone", "/b"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ModuleCandidates(c.applicationDir, c.layout), c.expected);
    }
}

TEST(BrowserModulePaths, TheFirstCandidateThatIsAFileIsTaken) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString installed = dir.filePath("installed/" + kModule);
    const QString built = dir.filePath("build/" + kModule);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("build")));
    QFile(built).open(QIODevice::WriteOnly);
    EXPECT_EQ(FirstExistingFile({installed, built}), built);

    // A folder of the module's name is not the module.
    ASSERT_TRUE(QDir().mkpath(installed));
    EXPECT_EQ(FirstExistingFile({installed, built}), built);

    // The folder is swapped for a file at the same path, so the earlier candidate now wins.
    ASSERT_TRUE(QDir(installed).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("installed")));
    QFile(installed).open(QIODevice::WriteOnly);
    EXPECT_EQ(FirstExistingFile({installed, built}), installed);
    // With no candidate existing, the result is a null QString, which callers test with isEmpty.
    EXPECT_EQ(FirstExistingFile({dir.filePath("nowhere")}), QString());
}

// This binary's application was not readied for the browser (see the end-to-end tests for one
// that was): the module is not even tried, where it would crash the process.
TEST(ModuleBrowserFactory, AnApplicationNotReadiedForTheBrowserEmbedsNothing) {
    // Uses this test binary's own folder and the layout compiled into this build, so the module is
    // found only where the build produced one.
    const QString module = FirstExistingFile(
        ModuleCandidates(QCoreApplication::applicationDirPath(), BuiltBrowserModuleLayout()));
    if (module.isEmpty()) {
        GTEST_SKIP() << "this build has no browser module";
    }
    ModuleBrowserFactory browsers(module, true);
    EXPECT_FALSE(browsers.CanEmbed());
    QWidget parent;
    EXPECT_EQ(browsers.Create(&parent), nullptr);
    // Create must neither return a widget nor leave one parented under `parent`.
    EXPECT_TRUE(parent.findChildren<QWidget*>().isEmpty());
}

}  // namespace
