#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include "fakes/fake_services.h"
#include "support/test_rerun.h"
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
const QRgb kSkinKey = qRgb(255, 48, 255);

// Counts of screen pixels that do not show what they should.
struct ShapeMismatch {
    int outsideNotBackdrop = 0;  // key-coloured skin pixels that show anything but what is behind
    int insideNotWindow = 0;     // skin pixels that do not show the window's own drawing
    int insideKeyColoured = 0;   // skin pixels that show the key colour: a pink fringe or dot
    bool operator==(const ShapeMismatch&) const = default;
};

// Compared device pixel by device pixel: on a screen of `scale` device pixels per window pixel
// each way, every window pixel of the outline covers scale x scale of them.
ShapeMismatch CompareScreenWithSkin(QWidget& window) {
    const int scale = qRound(window.devicePixelRatioF());
    const QImage skin = LoadSkinPicture(SkinPicture::Handset);
    const QRegion outline = SkinRegion(skin);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The number box's caret blinks; its pixels are not the shape's concern.
    const QRect blinking = window.findChild<QWidget*>(QStringLiteral("numberEdit"))->geometry();
    const QPoint origin = window.geometry().topLeft() * scale;
    ShapeMismatch mismatch;
    for (int y = 0; y < skin.height() * scale; ++y) {
        for (int x = 0; x < skin.width() * scale; ++x) {
            const QPoint windowPixel(x / scale, y / scale);
            const QRgb shown = screen.pixel(origin + QPoint(x, y)) | 0xff000000u;
            if (!outline.contains(windowPixel)) {
                mismatch.outsideNotBackdrop += shown != kBackdrop;
            } else {
                mismatch.insideKeyColoured += shown == kSkinKey;
                if (!blinking.contains(windowPixel)) {
                    mismatch.insideNotWindow += shown != (drawn.pixel(x, y) | 0xff000000u);
                }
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

    ShapeMismatch mismatch{-1, -1, -1};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (mismatch = CompareScreenWithSkin(window)) == ShapeMismatch{}; },
        kGenerousMs));
    EXPECT_EQ(mismatch.outsideNotBackdrop, 0);
    EXPECT_EQ(mismatch.insideNotWindow, 0);
    EXPECT_EQ(mismatch.insideKeyColoured, 0);
}

// Runs the test now running again in a virtual X server whose screen shows each window pixel
// with `scale` device pixels each way.
RerunResult RunUnderXvfb(const QString& xvfbRun, int scale) {
    QProcessEnvironment added;
    added.insert(QString::fromLatin1(kInsideX), QStringLiteral("1"));
    added.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (scale != 1) {
        added.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    }
    return RunThisTestAgain(
        added, kRunMs,
        {xvfbRun, QStringLiteral("-a"), QStringLiteral("-s"),
         QStringLiteral("-screen 0 %1x%2x24").arg(1366 * scale).arg(768 * scale)});
}

// Runs the test now running inside a virtual X server of that scale, or there does the check.
void OnAnXServer(int scale) {
    if (qEnvironmentVariableIsSet(kInsideX)) {
        CheckTheHandsetOnTheScreen();
        return;
    }
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    const RerunResult run = RunUnderXvfb(xvfbRun, scale);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << run.output.toStdString();
}

TEST(HandsetOnAnXServer, TheWindowOnScreenHasTheHandsetsOutlineAndStandsCentred) {
    OnAnXServer(1);
}

// The outline is cut in window pixels; the double-density skin must fill it to its edge, with no
// key colour inside and nothing drawn outside.
TEST(HandsetOnAnXServer, OnATwiceAsDenseScreenTheOutlineAndPlaceAreTheSameInWindowPixels) {
    OnAnXServer(2);
}

}  // namespace
