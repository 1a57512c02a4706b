#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <memory>

#include "platform/ui/message_boxes.h"

// A box belongs to the window the user works in, also in the moment after a window is shown and
// before the window manager has made it active (XWayland tells it late).

namespace {

constexpr int kGenerousMs = 20000;

// Leaves no window active: one is shown (and made active) and closed again.
bool NoWindowActive() {
    {
        QWidget passing;
        passing.show();
        if (!QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, kGenerousMs)) {
            return false;
        }
    }
    return QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, kGenerousMs);
}

TEST(BoxOwner, IsTheDialersShownWindowBeforeTheWindowManagerMadeItActive) {
    QWidget handset(nullptr, Qt::Window | Qt::FramelessWindowHint);
    handset.show();
    ASSERT_TRUE(NoWindowActive());
    EXPECT_EQ(BoxOwner(), &handset);
}

TEST(BoxOwner, IsTheModalDialogOnTopBeforeItIsActive) {
    QWidget handset(nullptr, Qt::Window | Qt::FramelessWindowHint);
    handset.show();
    QDialog login(&handset);
    login.setModal(true);
    login.show();
    ASSERT_TRUE(NoWindowActive());
    EXPECT_EQ(BoxOwner(), &login);
}

TEST(BoxOwner, IsTheActiveWindowOnceThereIsOne) {
    QWidget handset(nullptr, Qt::Window | Qt::FramelessWindowHint);
    handset.show();
    QDialog history(&handset);
    history.show();
    QApplication::setActiveWindow(&history);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeWindow() == &history; }, kGenerousMs));
    EXPECT_EQ(BoxOwner(), &history);
}

TEST(BoxOwner, IsNoneWhenNothingIsShown) {
    QWidget hidden(nullptr, Qt::Window);
    EXPECT_EQ(BoxOwner(), nullptr);
}

TEST(BoxOwner, ANoticeShownBeforeActivationBelongsToTheHandset) {
    QWidget handset(nullptr, Qt::Window | Qt::FramelessWindowHint);
    handset.show();
    ASSERT_TRUE(NoWindowActive());
    QtMessageBoxes().ShowNotice(QStringLiteral("Call ended"));
    QWidget* notice = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != &handset) {
            notice = window;
        }
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parentWidget(), &handset);
    delete notice;
}

}  // namespace
