#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <optional>
#include <string>

#include "platform/browser/browser_view.h"
#include "platform/browser/module_browser_factory.h"
#include "platform/module_paths.h"
#include "support/loopback_http_server.h"
#include "support/qt_printers.h"
#include "support/test_rerun.h"

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// The dialer readies the browser before it makes its application object; this binary's is made by
// the tests' main(), after the static objects.
const bool kBrowserPrepared = (PrepareEmbeddedBrowser(), true);

// Sets an environment variable for the test's lifetime.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

  private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

QString BuiltModule() {
    return FirstExistingFile(
        ModuleCandidates(QCoreApplication::applicationDirPath(), BuiltBrowserModuleLayout()));
}

TEST(EmbeddedBrowser, NothingIsEmbeddedWithoutAModuleOrForAUserWhoMustNotEmbed) {
    QTemporaryDir dir;
    const QString module = dir.filePath(QStringLiteral("libnorvexa-browser.so"));
    QFile(module).open(QIODevice::WriteOnly);
    const std::pair<QString, bool> cases[] = {{QString(), true}, {module, false}};
    for (const auto& [path, userMayEmbed] : cases) {
        SCOPED_TRACE(path.toStdString() + (userMayEmbed ? " (may embed)" : " (must not)"));
        ModuleBrowserFactory browsers(path, userMayEmbed);
        EXPECT_FALSE(browsers.CanEmbed());
        EXPECT_EQ(browsers.Create(nullptr), nullptr);
    }
}

// The module is only tried when the first view is wanted; one that will not load leaves the
// pages to the system browser from then on.
TEST(EmbeddedBrowser, AModuleThatCannotBeLoadedEmbedsNothingFromThenOn) {
    QTemporaryDir dir;
    const QString notALibrary = dir.filePath(QStringLiteral("libnorvexa-browser.so"));
    QFile file(notALibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a shared library\n");
    file.close();
    // A real library, but not the browser's: it lacks the entry function.
    const QString otherLibrary =
        QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Network.so.6");
    ASSERT_TRUE(QFile::exists(otherLibrary)) << otherLibrary.toStdString();

    for (const QString& module : {notALibrary, otherLibrary}) {
        SCOPED_TRACE(module.toStdString());
        ModuleBrowserFactory browsers(module, true);
        EXPECT_TRUE(browsers.CanEmbed());
        EXPECT_EQ(browsers.Create(nullptr), nullptr);
        EXPECT_FALSE(browsers.CanEmbed());
        EXPECT_EQ(browsers.Create(nullptr), nullptr);
    }
}

// The browser module this build made, found the way the dialer finds it and loaded for real,
// makes its view and shows a page served on loopback.
void ExpectTheBuiltModuleToShowAPage() {
    const QString module = BuiltModule();
    ASSERT_FALSE(module.isEmpty()) << "the build made no browser module";

    LoopbackHttpServer server(
        {"<html><head><title>Cheap calls</title></head>"
         "<body>Call for less</body></html>",
         "200 OK",
         {"Content-Type: text/html"}});
    // As a user who may embed pages, whoever runs the test.
    ModuleBrowserFactory browsers(module, true);
    ASSERT_TRUE(browsers.CanEmbed());
    QWidget window;
    window.resize(300, 200);
    std::unique_ptr<IBrowserView> view = browsers.Create(&window);
    ASSERT_NE(view, nullptr);
    QWidget* page = view->Widget();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &window);
    page->setGeometry(window.rect());
    window.show();

    QSignalSpy loaded(page, SIGNAL(loadFinished(bool)));
    view->DisableScrollBars();
    view->Navigate(server.Url("/promo/dialer_offer.swf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 120000));
    EXPECT_TRUE(loaded.first().first().toBool());
    // The title comes from the page the browser engine parsed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return page->property("title").toString() == QStringLiteral("Cheap calls"); }, 60000))
        << page->property("title").toString().toStdString();
    ASSERT_FALSE(server.ReceivedRequests().isEmpty());
    EXPECT_EQ(RequestTarget(server.ReceivedRequests().front()), "/promo/dialer_offer.swf");
}

// Why this build cannot show a page embedded, or nothing when it can.
std::optional<std::string> WhyNoPageCanBeShown() {
    if (BuiltBrowserModuleLayout().fileName.isEmpty()) {
        return "this build has no embedded browser";
    }
    if (kUnderAddressSanitizer) {
        return "Chromium inside Qt WebEngine, which this build does not instrument, trips "
               "AddressSanitizer (a new/delete size mismatch as a page is put away) and leaves "
               "its engine's objects to the process's end";
    }
    return std::nullopt;
}

TEST(EmbeddedBrowser, TheBuiltModuleLoadsAndShowsAPage) {
    if (const auto reason = WhyNoPageCanBeShown()) {
        GTEST_SKIP() << *reason;
    }
    // The tests run as root in CI, where the browser engine runs only without its sandbox; the
    // page is this test's own. No GPU under the offscreen platform.
    const ScopedEnvironment noSandbox("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const ScopedEnvironment noGpu("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    ExpectTheBuiltModuleToShowAPage();
}

// On an X server the launcher starts the dialer without Qt's GL integration; the browser, loaded
// later, still shows its page.
constexpr char kInsideX[] = "NORVEXA_TEST_INSIDE_XVFB";

TEST(EmbeddedBrowser, OnAnXServerWithoutQtsGlIntegrationAPageStillShows) {
    if (const auto reason = WhyNoPageCanBeShown()) {
        GTEST_SKIP() << *reason;
    }
    if (qEnvironmentVariableIsSet(kInsideX)) {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ExpectTheBuiltModuleToShowAPage();
        return;
    }
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    QProcessEnvironment inside;
    inside.insert(QString::fromLatin1(kInsideX), QStringLiteral("1"));
    inside.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    inside.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    inside.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const RerunResult run = RunThisTestAgain(inside, 240000,
                                             {xvfbRun, QStringLiteral("-a"), QStringLiteral("-s"),
                                              QStringLiteral("-screen 0 1366x768x24")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << run.output.toStdString();
}

}  // namespace
