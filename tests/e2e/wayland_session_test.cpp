#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <optional>

#include "support/app_process.h"
#include "ui/skin/skin_region.h"
#include "ui/skin/skin_resources.h"

// The real dialer started in a Wayland session: a headless Wayland compositor (weston) that runs
// XWayland, as Debian's desktops do. What the compositor puts on its screen is read with its own
// screenshot tool; the windows' places and owners are read from XWayland. The compositor has no
// input device (and XWayland does not survive input played into it without one), so a drag of
// the skin cannot be played there.

namespace {

constexpr int kGenerousMs = 60000;
// The number box's caret blinks; its pixels are not the shape's concern.
const QRect kNumberBox(42, 176, 203, 21);

QString Tool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

// Runs a command-line tool to its end, with a bound; its standard output, or nothing.
QByteArray RunTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment,
                   const QString& workingDirectory = QString()) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.setWorkingDirectory(workingDirectory);
    tool.start(program, arguments);
    if (!tool.waitForFinished(kGenerousMs)) {
        tool.kill();
        tool.waitForFinished(kGenerousMs);
        return {};
    }
    return tool.readAllStandardOutput();
}

// weston on no screen, its desktop plain green and without a panel, with XWayland. It runs in a
// process group of its own (it starts XWayland and its shell's clients), ended as a whole.
class HeadlessCompositor {
  public:
    explicit HeadlessCompositor(const QString& runtimeDirectory) : runtime_(runtimeDirectory) {
        QFile config(folder_.filePath(QStringLiteral("weston.ini")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(
                "[core]\nxwayland=true\nidle-time=0\n"
                "[shell]\nbackground-color=0xff00ff00\npanel-position=none\nlocking=false\n");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process_.setProcessEnvironment(environment);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.setChildProcessModifier([] { ::setpgid(0, 0); });
        process_.start(
            Tool(QStringLiteral("weston")),
            {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
             QStringLiteral("--width=1366"), QStringLiteral("--height=768"),
             QStringLiteral("--socket=") + QString::fromLatin1(kSocket),
             QStringLiteral("--config=") + config.fileName(),
             // The screenshot tool is let in by the debugging interface only.
             QStringLiteral("--debug"), QStringLiteral("--log=") + LogFile()});
        process_.waitForStarted(kGenerousMs);
    }

    ~HeadlessCompositor() {
        if (process_.state() == QProcess::NotRunning) {
            return;
        }
        const auto group = static_cast<pid_t>(-process_.processId());
        ::kill(group, SIGTERM);
        if (!process_.waitForFinished(kGenerousMs)) {
            ::kill(group, SIGKILL);
            process_.waitForFinished(kGenerousMs);
        }
        ::kill(group, SIGKILL);  // whatever of its clients outlived it
    }

    // The X display XWayland listens on, once it does.
    QString X11Display() {
        static const QRegularExpression listening(QStringLiteral("listening on display (:\\d+)"));
        QString display;
        const bool ended = QTest::qWaitFor(
            [&] {
                QFile log(LogFile());
                if (log.open(QIODevice::ReadOnly)) {
                    display = listening.match(QString::fromUtf8(log.readAll())).captured(1);
                }
                return !display.isEmpty() || process_.state() == QProcess::NotRunning;
            },
            kGenerousMs);
        return ended ? display : QString();
    }

    // For a program the compositor's session runs.
    void AddTo(QProcessEnvironment& environment, const QString& x11Display) const {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(kSocket));
        environment.insert(QStringLiteral("DISPLAY"), x11Display);
    }

    // What the compositor shows on its screen now.
    QImage Screenshot() {
        QDir folder(folder_.filePath(QStringLiteral("shots")));
        folder.removeRecursively();
        folder.mkpath(QStringLiteral("."));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        AddTo(environment, QString());
        RunTool(Tool(QStringLiteral("weston-screenshooter")), {}, environment, folder.path());
        const QStringList shots = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
        return shots.isEmpty()
                   ? QImage()
                   : QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
    }

  private:
    static constexpr char kSocket[] = "norvexa-test-wayland";
    QString LogFile() const { return folder_.filePath(QStringLiteral("weston.log")); }

    QTemporaryDir folder_;
    QString runtime_;
    QProcess process_;
};

// A top-level window of the X display, where it is on the screen.
struct XWindow {
    QString id;
    QString name;
    QRect screenRect;
};

class XDisplay {
  public:
    explicit XDisplay(const QString& display) {
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), display);
    }

    // The windows on the screen, those that show.
    std::vector<XWindow> ShownWindows() const {
        // '  0x40000a "Norvexa Softphone": ("a" "b")  288x547+32+32  +32+32'
        static const QRegularExpression line(QStringLiteral(
            "^\\s+(0x[0-9a-f]+) "
            "\"(.*)\":.*\\s(\\d+)x(\\d+)[+-]-?\\d+[+-]-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)$"));
        std::vector<XWindow> shown;
        const QString tree = QString::fromUtf8(
            RunTool(Tool(QStringLiteral("xwininfo")),
                    {QStringLiteral("-root"), QStringLiteral("-tree")}, environment_));
        for (const QString& row : tree.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = line.match(row);
            if (match.hasMatch() && Shows(match.captured(1))) {
                shown.push_back({match.captured(1), match.captured(2),
                                 QRect(match.captured(5).toInt(), match.captured(6).toInt(),
                                       match.captured(3).toInt(), match.captured(4).toInt())});
            }
        }
        return shown;
    }

    // The window `id` says it belongs to, as a dialog to its owner.
    QString OwnerOf(const QString& id) const {
        const QString said = QString::fromUtf8(
            RunTool(Tool(QStringLiteral("xprop")),
                    {QStringLiteral("-id"), id, QStringLiteral("WM_TRANSIENT_FOR")}, environment_));
        static const QRegularExpression owner(QStringLiteral("window id # (0x[0-9a-f]+)"));
        return owner.match(said).captured(1);
    }

    // The window's own drawing, as the X server holds it.
    QImage Drawing(const QString& id) const {
        return QImage::fromData(RunTool(Tool(QStringLiteral("import")),
                                        {QStringLiteral("-window"), id, QStringLiteral("png:-")},
                                        environment_))
            .convertToFormat(QImage::Format_RGB32);
    }

  private:
    bool Shows(const QString& id) const {
        return RunTool(Tool(QStringLiteral("xwininfo")), {QStringLiteral("-id"), id}, environment_)
            .contains("IsViewable");
    }

    QProcessEnvironment environment_;
};

bool ShowsTheDesktop(QRgb pixel) {
    // Green, or the compositor's shadow over it.
    return qRed(pixel) < 64 && qBlue(pixel) < 64 && qGreen(pixel) > 96;
}

// Where the screen shows `drawing` whole, pixel for pixel; nothing where no part of the screen
// does (it is covered, or not shown at all).
std::optional<QRect> WhereShown(const QImage& screen, const QImage& drawing) {
    if (screen.isNull() || drawing.isNull()) {
        return std::nullopt;
    }
    const auto rowBytes = static_cast<std::size_t>(drawing.width()) * sizeof(QRgb);
    for (int y = 0; y + drawing.height() <= screen.height(); ++y) {
        for (int x = 0; x + drawing.width() <= screen.width(); ++x) {
            bool same = true;
            for (int row = 0; same && row < drawing.height(); ++row) {
                same = std::memcmp(reinterpret_cast<const QRgb*>(screen.constScanLine(y + row)) + x,
                                   drawing.constScanLine(row), rowBytes) == 0;
            }
            if (same) {
                return QRect(QPoint(x, y), drawing.size());
            }
        }
    }
    return std::nullopt;
}

// Counts of the handset's screen pixels that do not show what they should. `covered` (the box,
// with the frame the compositor draws around it) is left out.
struct Mismatch {
    int outsideNotDesktop = 0;  // beyond the handset's outline, anything but the desktop
    int insideNotHandset = 0;   // within it, anything but the handset's own drawing
    bool operator==(const Mismatch&) const = default;
};

Mismatch CompareHandset(const QImage& screen, const XWindow& handset, const QImage& drawing,
                        const QRect& covered) {
    const QRegion outline = SkinRegion(LoadSkinPicture(SkinPicture::Handset));
    if (screen.isNull() || drawing.isNull()) {
        return {-1, -1};
    }
    Mismatch mismatch;
    for (int y = 0; y < handset.screenRect.height(); ++y) {
        for (int x = 0; x < handset.screenRect.width(); ++x) {
            const QPoint onScreen = handset.screenRect.topLeft() + QPoint(x, y);
            if (covered.contains(onScreen) || kNumberBox.contains(x, y)) {
                continue;
            }
            const QRgb shown = screen.pixel(onScreen);
            if (!outline.contains(QPoint(x, y))) {
                mismatch.outsideNotDesktop += !ShowsTheDesktop(shown);
            } else {
                mismatch.insideNotHandset += shown != drawing.pixel(x, y);
            }
        }
    }
    return mismatch;
}

TEST(WaylandSession, TheHandsetDrawsThroughXWaylandKeepsItsOutlineAndItsBoxShowsInFront) {
    for (const char* tool :
         {"weston", "Xwayland", "weston-screenshooter", "xwininfo", "xprop", "import"}) {
        ASSERT_FALSE(Tool(QString::fromLatin1(tool)).isEmpty())
            << tool << " is not installed (tools/install-deps.sh brings it)";
    }
    AppSandbox sandbox;
    HeadlessCompositor compositor(sandbox.RuntimeDirectory());
    const QString x11Display = compositor.X11Display();
    ASSERT_FALSE(x11Display.isEmpty()) << "XWayland did not start";

    // Started as the desktop would start it: no platform named; the box it shows at start (no
    // sound card, or the login) stays up.
    QProcessEnvironment session;
    compositor.AddTo(session, x11Display);
    for (const QString& name : session.keys()) {
        sandbox.SetEnvironment(name, session.value(name));
    }
    sandbox.UnsetEnvironment(QStringLiteral("QT_QPA_PLATFORM"));
    sandbox.UnsetEnvironment(QStringLiteral("NORVEXA_TEST_MESSAGE_LOG"));
    AppProcess dialer(sandbox);

    // On XWayland: the handset, and a box that belongs to it.
    const XDisplay xwayland(x11Display);
    std::optional<XWindow> handset, box;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            handset.reset();
            box.reset();
            const std::vector<XWindow> shown = xwayland.ShownWindows();
            for (const XWindow& window : shown) {
                if (window.name == QStringLiteral("Norvexa Softphone") &&
                    window.screenRect.size() == QSize(288, 547)) {
                    handset = window;
                }
            }
            for (const XWindow& window : shown) {
                if (handset && xwayland.OwnerOf(window.id) == handset->id) {
                    box = window;
                }
            }
            return handset && box;
        },
        kGenerousMs));
    ASSERT_TRUE(handset) << "the dialer did not show its handset on XWayland";
    ASSERT_TRUE(box) << "the dialer showed no box of its own";

    // The compositor places the box itself (XWayland is not told where): over the handset when
    // it knew the handset first, elsewhere when the box came first. Either way the box is shown
    // whole, nothing over it, and the handset keeps its outline with the desktop around it.
    constexpr int kFrame = 40;  // the compositor's title bar and shadow around the box
    std::optional<QRect> boxShown;
    Mismatch mismatch{-1, -1};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The compositor may place the handset after it was first seen.
            for (const XWindow& window : xwayland.ShownWindows()) {
                if (window.id == handset->id) {
                    handset = window;
                }
            }
            const QImage screen = compositor.Screenshot();
            boxShown = WhereShown(screen, xwayland.Drawing(box->id));
            if (!boxShown) {
                return false;
            }
            mismatch = CompareHandset(screen, *handset, xwayland.Drawing(handset->id),
                                      boxShown->adjusted(-kFrame, -kFrame, kFrame, kFrame));
            return mismatch == Mismatch{};
        },
        kGenerousMs));
    ASSERT_TRUE(boxShown) << "the box is not shown whole: something covers it";
    EXPECT_EQ(mismatch.outsideNotDesktop, 0);
    EXPECT_EQ(mismatch.insideNotHandset, 0);
}

}  // namespace
