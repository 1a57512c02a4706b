#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTransform>

#include "support/dialer_window_fixture.h"
#include "support/test_rerun.h"
#include "ui/skin/skin_region.h"
#include "ui/skin/skin_resources.h"

// A screen that shows each window pixel with two device pixels each way can only be had by
// setting Qt's scale factor before the application starts, so the test runs itself again with
// it and compares what that run drew with what this one draws.

namespace {

constexpr char kScaledRunFolder[] = "NORVEXA_TEST_SCALED_RUN_FOLDER";
constexpr int kRunBoundMs = 120000;

// The window's outline, size and the place of every control, in window pixels, as text.
QString Geometry(const QWidget& window) {
    QString text;
    QTextStream out(&text);
    out << "size " << window.width() << ' ' << window.height() << '\n';
    for (const QRect& run : window.mask()) {
        out << "outline " << run.x() << ' ' << run.y() << ' ' << run.width() << '\n';
    }
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->objectName().isEmpty()) {
            const QRect place = control->geometry();
            out << control->objectName() << ' ' << place.x() << ' ' << place.y() << ' '
                << place.width() << ' ' << place.height() << ' ' << control->isVisible() << '\n';
        }
    }
    return text;
}

// The handset as drawn, without the number box, whose caret blinks.
QImage Drawn(QWidget& window, QRegion* compared) {
    *compared =
        window.mask() - window.findChild<QWidget*>(QStringLiteral("numberEdit"))->geometry();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of `area` as an 8-bit mask of the picture's size.
QImage AreaMask(const QSize& size, const QRegion& area) {
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    for (const QRect& rect : area) {
        painter.fillRect(rect, Qt::white);
    }
    return mask;
}

// How steep the picture's edges are: the mean squared step in grey between neighbouring pixels
// both inside `area`. A step spread over two pixels counts half of one taken in one.
// `withinWindowPixels` counts only the pairs that lie within one window pixel (a 2 x 2 block):
// a standard picture merely doubled has no step there at all.
double EdgeEnergy(const QImage& picture, const QRegion& area, bool withinWindowPixels = false) {
    const QImage inside = AreaMask(picture.size(), area);
    const auto in = [&](int x, int y) { return inside.constScanLine(y)[x] != 0; };
    const auto grey = [&](int x, int y) { return qGray(picture.pixel(x, y)); };
    double sum = 0;
    long pairs = 0;
    const auto add = [&](int x, int y, int nx, int ny) {
        if (in(nx, ny)) {
            const int step = grey(x, y) - grey(nx, ny);
            sum += step * step;
            ++pairs;
        }
    };
    for (int y = 0; y + 1 < picture.height(); ++y) {
        for (int x = 0; x + 1 < picture.width(); ++x) {
            if (!in(x, y)) {
                continue;
            }
            if (!withinWindowPixels || x % 2 == 0) {
                add(x, y, x + 1, y);
            }
            if (!withinWindowPixels || y % 2 == 0) {
                add(x, y, x, y + 1);
            }
        }
    }
    return pairs ? sum / pairs : 0;
}

using HiDpiWindowTest = DialerWindowFixture;

TEST_F(HiDpiWindowTest, OnATwiceAsDenseScreenTheHandsetKeepsItsShapeAndPlacesAndIsDrawnSharp) {
    StartedWindow();
    const QString folder = qEnvironmentVariable(kScaledRunFolder);
    if (!folder.isEmpty()) {
        ASSERT_EQ(window->devicePixelRatioF(), 2.0);
        QRegion compared;
        const QImage drawn = Drawn(*window, &compared);
        EXPECT_EQ(drawn.size(), QSize(576, 1094));
        ASSERT_TRUE(drawn.save(folder + QStringLiteral("/drawn.png")));
        QFile geometry(folder + QStringLiteral("/geometry.txt"));
        ASSERT_TRUE(geometry.open(QIODevice::WriteOnly));
        geometry.write(Geometry(*window).toUtf8());
        return;
    }

    QTemporaryDir scaled;
    QProcessEnvironment added;
    added.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    added.insert(QString::fromLatin1(kScaledRunFolder), scaled.path());
    const RerunResult run = RunThisTestAgain(added, kRunBoundMs);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

    // The outline, the window's size and every control's place are the same in window pixels.
    QFile geometry(scaled.filePath(QStringLiteral("geometry.txt")));
    ASSERT_TRUE(geometry.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(geometry.readAll()), Geometry(*window));
    EXPECT_EQ(window->mask(), SkinRegion(LoadSkinPicture(SkinPicture::Handset)));

    // Its edges are steeper than the standard drawing's scaled up, and it has detail finer
    // than a window pixel, which a standard drawing merely doubled has not.
    QRegion compared;
    const QImage standard = Drawn(*window, &compared);
    const QImage dense(scaled.filePath(QStringLiteral("drawn.png")));
    ASSERT_EQ(dense.size(), standard.size() * 2);
    const QRegion denseArea = QTransform::fromScale(2, 2).map(compared);
    const QImage upscaled =
        standard.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double sharp = EdgeEnergy(dense, denseArea);
    const double blurred = EdgeEnergy(upscaled, denseArea);
    EXPECT_GT(sharp, 1.5 * blurred) << "dense " << sharp << ", standard scaled up " << blurred;
    const double withinWindowPixels = EdgeEnergy(dense, denseArea, true);
    EXPECT_GT(withinWindowPixels, 0.3 * sharp) << "within window pixels " << withinWindowPixels;
}

}  // namespace
