#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include "fakes/fake_services.h"
#include "support/xvfb_run.h"
#include "ui/dialer_window.h"
#include "ui/skin/skin_region.h"
#include "ui/skin/skin_resources.h"

// Only a real X server applies a window's shape (the offscreen platform keeps the mask and
// ignores it), so this test runs itself again inside a virtual X server of the size the handset
// is drawn for, and checks there what is really on the screen.

namespace {

constexpr char kInsideX[] = "NORVEXA_TEST_INSIDE_XVFB";
// The check inside waits at most kGenerousMs for the screen; the run around it allows for that
// and for the X server's start.
constexpr int kGenerousMs = 60000;
constexpr int kRunMs = 4 * kGenerousMs;
const QRgb kBackdrop = qRgb(0, 255, 0);

// Counts of screen pixels that do not show what they should.
struct ShapeMismatch {
    int outsideNotBackdrop = 0;  // key-coloured skin pixels that show anything but what is behind
    int insideNotWindow = 0;     // skin pixels that do not show the window's own drawing
    bool operator==(const ShapeMismatch&) const = default;
};

ShapeMismatch CompareScreenWithSkin(QWidget& window) {
    const QImage skin = LoadSkinPicture(SkinPicture::Handset);
    const QRegion outline = SkinRegion(skin);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The number box's caret blinks; its pixels are not the shape's concern.
    const QRect blinking = window.findChild<QWidget*>(QStringLiteral("numberEdit"))->geometry();
    const QPoint origin = window.geometry().topLeft();
    ShapeMismatch mismatch;
    for (int y = 0; y < skin.height(); ++y) {
        for (int x = 0; x < skin.width(); ++x) {
            const QRgb shown = screen.pixel(origin + QPoint(x, y)) | 0xff000000u;
            if (!outline.contains(QPoint(x, y))) {
                mismatch.outsideNotBackdrop += shown != kBackdrop;
            } else if (!blinking.contains(x, y)) {
                mismatch.insideNotWindow += shown != (drawn.pixel(x, y) | 0xff000000u);
            }
        }
    }
    return mismatch;
}

void CheckTheHandsetOnTheScreen() {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    // A plain green window behind the handset shows through wherever the handset is not.
    QWidget backdrop(nullptr, Qt::FramelessWindowHint);
    QPalette green;
    green.setColor(QPalette::Window, QColor(kBackdrop));
    backdrop.setPalette(green);
    backdrop.setAutoFillBackground(true);
    backdrop.setGeometry(0, 0, 1366, 768);
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop, kGenerousMs));

    FakePlatform platform;
    DialerWindow window(platform.Services());
    window.show();
    window.initialise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kGenerousMs));
    EXPECT_EQ(window.geometry(), QRect(539, 111, 288, 547));

    ShapeMismatch mismatch{-1, -1};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (mismatch = CompareScreenWithSkin(window)) == ShapeMismatch{}; },
        kGenerousMs));
    EXPECT_EQ(mismatch.outsideNotBackdrop, 0);
    EXPECT_EQ(mismatch.insideNotWindow, 0);
}

TEST(HandsetOnAnXServer, TheWindowOnScreenHasTheHandsetsOutlineAndStandsCentred) {
    if (qEnvironmentVariableIsSet(kInsideX)) {
        CheckTheHandsetOnTheScreen();
        return;
    }
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment inside;
    inside.insert(QString::fromLatin1(kInsideX), QStringLiteral("1"));
    int exitCode = -1;
    const QString output =
        RunUnderXvfb(xvfbRun, QStringLiteral("%1.%2").arg(self->test_suite_name(), self->name()),
                     inside, kRunMs, &exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace
