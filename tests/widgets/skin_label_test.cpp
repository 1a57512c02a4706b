#include <QScreen>
#include <QTest>

#include "support/dialer_window_fixture.h"

namespace {

using SkinnedLabelTest = DialerWindowFixture;

// What the window system was last given for `area` of the window, and what a fresh drawing of
// the window makes of it: the two differ while anything stale is left on screen.
bool ScreenShowsAFreshDrawing(QWidget& window, const QRect& area) {
    const QImage onScreen =
        window.screen()
            ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    return !onScreen.isNull() && onScreen == fresh;
}

TEST_F(SkinnedLabelTest, AShorterTextLeavesNoTraceOfTheLongerOne) {
    StartedWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWidget* status = window->Control(ctl::kStatusLabel);
    const QRect area = status->geometry();

    window->SetText(ctl::kStatusLabel, QStringLiteral("Registering with the provider..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ScreenShowsAFreshDrawing(*window, area); }, 10000));
    const QImage withLongText = window->grab(area).toImage();

    window->SetText(ctl::kStatusLabel, QStringLiteral("Ready"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenShowsAFreshDrawing(*window, area); }, 10000));
    // The short text really was drawn over the skin, and differs from before.
    EXPECT_FALSE(window->grab(area).toImage() == withLongText);
}

}  // namespace
