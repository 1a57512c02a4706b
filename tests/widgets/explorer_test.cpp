#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "fakes/fake_services.h"
#include "support/qt_printers.h"
#include "ui/browser_dialog.h"

namespace {

// Starting a browser engine is slow: the explorer makes its browser only once it is on screen,
// and then shows what it was asked to show until then.
class ExplorerTest : public ::testing::Test {
  protected:
    bool WaitForBrowserEntries(int count) {
        return QTest::qWaitFor([&] { return journal.Matching("browser").size() >= count; }, 20000);
    }

    CallJournal journal;
    FakeBrowserFactory browsers{journal};
    QWidget window;
};

TEST_F(ExplorerTest, TheBrowserIsMadeOnceShownWithTheLastPageAskedFor) {
    auto* explorer = new BrowserDialog(&browsers, &window);
    explorer->Navigate("http://example.net/first");
    explorer->Navigate("http://example.net/second");
    explorer->DisableScrollBars();
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal.Entries().isEmpty());
    EXPECT_TRUE(explorer->IsEmbedded());

    window.show();
    ASSERT_TRUE(WaitForBrowserEntries(2));
    EXPECT_EQ(journal.Entries(),
              (QStringList{"browser:http://example.net/second", "browser-noscroll"}));

    // From now on each page goes to the browser at once.
    explorer->Navigate("http://example.net/third");
    EXPECT_EQ(journal.Matching("browser:").last(), "browser:http://example.net/third");
}

TEST_F(ExplorerTest, AnAreaHiddenBeforeItsBrowserIsMadeMakesItWhenShownAgain) {
    auto* explorer = new BrowserDialog(&browsers, &window);
    explorer->Navigate("http://example.net/page");
    window.show();
    explorer->hide();
    // Once the window is on screen, while the area is hidden, nothing is made.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal.Entries().isEmpty());

    explorer->show();
    ASSERT_TRUE(WaitForBrowserEntries(1));
    EXPECT_EQ(journal.Entries(), QStringList{"browser:http://example.net/page"});
}

}  // namespace
