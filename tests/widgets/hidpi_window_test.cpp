#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTransform>

#include "support/dialer_window_fixture.h"
#include "support/test_rerun.h"
#include "ui/login_dialog.h"
#include "ui/phone_book_dialog.h"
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
    // The window's own controls, not Qt's inner parts of them nor another window's.
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_")) &&
            control->window() == &window) {
            const QRect place = control->geometry();
            out << control->objectName() << ' ' << place.x() << ' ' << place.y() << ' '
                << place.width() << ' ' << place.height() << ' ' << control->isVisible() << '\n';
        }
    }
    return text;
}

// The window as drawn, and in `compared` its outline less its edit boxes, whose carets blink.
QImage Drawn(QWidget& window, QRegion* compared) {
    *compared = window.mask();
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->window() == &window) {
            *compared -= QRect(edit->mapTo(&window, QPoint(0, 0)), edit->size());
        }
    }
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

TEST_F(HiDpiWindowTest, OnATwiceAsDenseScreenTheWindowsKeepTheirShapeAndPlacesAndAreDrawnSharp) {
    StartedWindow();
    LoginDialog login(window->dialer().credentials(), platform.Services(), window.get());
    PhoneBookDialog book(platform.Services(), window.get());
    const struct {
        const char* name;
        QWidget* shown;
    } windows[] = {{"handset", window.get()}, {"login", &login}, {"phone-book", &book}};
    for (const auto& w : windows) {
        w.shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.shown));
    }
    const QString folder = qEnvironmentVariable(kScaledRunFolder);
    if (!folder.isEmpty()) {
        for (const auto& w : windows) {
            ASSERT_EQ(w.shown->devicePixelRatioF(), 2.0);
            QRegion compared;
            ASSERT_TRUE(
                Drawn(*w.shown, &compared).save(QStringLiteral("%1/%2.png").arg(folder, w.name)));
            QFile geometry(QStringLiteral("%1/%2.txt").arg(folder, w.name));
            ASSERT_TRUE(geometry.open(QIODevice::WriteOnly));
            geometry.write(Geometry(*w.shown).toUtf8());
        }
        return;
    }

    QTemporaryDir scaled;
    QProcessEnvironment added;
    added.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    added.insert(QString::fromLatin1(kScaledRunFolder), scaled.path());
    const RerunResult run = RunThisTestAgain(added, kRunBoundMs);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(window->mask(), SkinRegion(LoadSkinPicture(SkinPicture::Handset)));

    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        // The outline, the window's size and every control's place are the same in window
        // pixels.
        QFile geometry(QStringLiteral("%1/%2.txt").arg(scaled.path(), w.name));
        ASSERT_TRUE(geometry.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(geometry.readAll()), Geometry(*w.shown));

        // Its edges are steeper than the standard drawing's scaled up, and it has detail finer
        // than a window pixel, which a standard drawing merely doubled has not.
        QRegion compared;
        const QImage standard = Drawn(*w.shown, &compared);
        const QImage dense(QStringLiteral("%1/%2.png").arg(scaled.path(), w.name));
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
}

}  // namespace
