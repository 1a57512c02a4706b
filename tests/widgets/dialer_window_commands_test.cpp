/*
 * Tests the window's own commands: keys and close requests that must not end the dialog, the close
 * button that ends it with Accepted, and the window menu, opened by Alt+Space or by a right click
 * on bare skin, whose last entry opens the about box. Results are read from the dialog's result
 * code and from the fake platform's journal, where each shown dialog appears as "dialog:<name>".
 */
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "support/dialer_window_fixture.h"
#include "ui/about_dialog.h"

namespace {

using WindowCommandsTest = DialerWindowFixture;

// Polls up to ten seconds for a popup, because the window menu opens through the event loop. On a
// timeout the failure is recorded and null is returned, so callers must check it.
QMenu* OpenWindowMenu() {
    QMenu* menu = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 10000);
    EXPECT_TRUE(shown);
    return menu;
}

TEST_F(WindowCommandsTest, EnterEscapeAndACloseRequestLeaveTheWindowOpen) {
    StartedWindow();
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Enter);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // close() returns false when the close is refused. Result 0 shows the dialog was neither
    // accepted nor rejected.
    EXPECT_FALSE(window->close());
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->result(), 0);
}

TEST_F(WindowCommandsTest, TheCloseButtonEndsTheWindowWithOk) {
    StartedWindow();
    Click(ctl::kCloseButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(WindowCommandsTest, TheCloseButtonEndsTheModalLoop) {
    Window();
    // A zero timer queues the click to run inside the modal loop that run() starts; clicking
    // before run() would leave that loop waiting.
    QTimer::singleShot(0, window.get(), [this] { Click(ctl::kCloseButton); });
    EXPECT_EQ(window->run(), QDialog::Accepted);
}

TEST_F(WindowCommandsTest, AltSpaceOpensTheWindowMenuWhoseAboutEntryShowsTheAboutBox) {
    StartedWindow();
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_Space, Qt::AltModifier);
    QMenu* menu = OpenWindowMenu();
    ASSERT_NE(menu, nullptr);
    QAction* about = menu->actions().last();
    EXPECT_EQ(about->text(), QStringLiteral("&About NorvexaSoftphone..."));
    EXPECT_TRUE(menu->actions().first()->isSeparator());

    QString caption, text;
    // The platform's dialog hook runs in place of showing the about box. It gathers the caption
    // and label text, and returning Accepted keeps a modal loop from blocking the test.
    platform.dialogs.On(QStringLiteral("AboutDialog")) = [&](QDialog& dialog) {
        caption = dialog.windowTitle();
        for (auto* label : dialog.findChildren<QLabel*>()) {
            text += label->text();
        }
        return QDialog::Accepted;
    };
    about->trigger();
    // The menu stays open after trigger(), so it is closed here.
    menu->close();
    EXPECT_EQ(platform.journal.Matching(QStringLiteral("dialog:AboutDialog")).size(), 1);
    EXPECT_EQ(caption, QStringLiteral("About NorvexaSoftphone"));
    EXPECT_TRUE(text.contains(QStringLiteral("NorvexaSoftphone Version 1.0")));
}

TEST_F(WindowCommandsTest, ARightClickOnTheBareSkinOpensTheWindowMenu) {
    StartedWindow();
    // The assertion below first checks that this point has no control taking the mouse, so the
    // right click lands on the skin itself.
    const QPoint bareSkin(10, 150);
    ASSERT_EQ(window->childAt(bareSkin) == nullptr ||
                  window->childAt(bareSkin)->testAttribute(Qt::WA_TransparentForMouseEvents),
              true);
    QContextMenuEvent press(QContextMenuEvent::Mouse, bareSkin, window->mapToGlobal(bareSkin));
    QApplication::sendEvent(window.get(), &press);
    QMenu* menu = OpenWindowMenu();
    ASSERT_NE(menu, nullptr);
    menu->close();
}

TEST_F(WindowCommandsTest, OnlyTheAboutCommandOpensTheAboutBox) {
    StartedWindow();
    window->runWindowMenuCommand(0xF060);  // close
    window->runWindowMenuCommand(0xF020);  // minimise
    // Neither the close nor the minimise command may open the about box.
    EXPECT_TRUE(platform.journal.Matching(QStringLiteral("dialog:AboutDialog")).isEmpty());
    window->runWindowMenuCommand(16 | 0x3);
    EXPECT_EQ(platform.journal.Matching(QStringLiteral("dialog:AboutDialog")).size(), 1);
}

}  // namespace
