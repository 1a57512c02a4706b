/*
 * Runs a private Xvfb and PulseAudio as child processes and connects to the X server twice. The
 * input connection sends clicks, keys and focus changes through XTest for the caller's thread. The
 * watcher thread has its own connection and records every top-level map with the moment it was
 * heard. Start must succeed before Click, Type or the focus calls, which dereference input_.
 * mapped_ and clickWhenMapped_ are shared between the watcher and callers under mutex_. The
 * destructor clears watching_ and joins the watcher before closing the input connection and ending
 * the servers.
 */
#include "x_desktop.h"

#include <poll.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "wall_clock.h"

// Xlib's macros (None, Bool, Status...) name things in Qt's headers too: it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr int kStartBoundMs = 30000;
constexpr int kEndBoundMs = 10000;
// The watcher looks at its stop flag this often while no event comes.
constexpr int kWatchPollMs = 100;
// The other program's window sits in the screen's top left corner, clear of the handset.
constexpr int kOtherWorkSize = 100;

::Display* Connection(void* display) {
    return static_cast<::Display*>(display);
}

// A process that is not running is left alone. Otherwise it gets SIGTERM, and if it has not exited
// after 10 s, a kill and another wait of up to 10 s.
void EndProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(kEndBoundMs)) {
        process.kill();
        process.waitForFinished(kEndBoundMs);
    }
}

void ClickOn(::Display* display, QPoint at) {
    // The pointer is moved, then button 1 is pressed and released. XFlush sends the events without
    // waiting for the server.
    XTestFakeMotionEvent(display, DefaultScreen(display), at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

}  // namespace

XDesktop::XDesktop() = default;

XDesktop::~XDesktop() {
    // The watcher notices the cleared flag within kWatchPollMs, because its poll times out.
    watching_ = false;
    if (watcher_.joinable()) {
        watcher_.join();
    }
    if (input_ != nullptr) {
        // The input connection is closed only after the watcher has stopped. The watcher closes
        // its own connection.
        XCloseDisplay(Connection(input_));
    }
    EndProcess(soundProcess_);
    EndProcess(xServer_);
}

bool XDesktop::Start() {
    if (!StartXServer() || !StartSoundServer()) {
        return false;
    }
    input_ = XOpenDisplay(display_.toLocal8Bit().constData());
    if (input_ == nullptr) {
        problem_ = QStringLiteral("cannot connect to the X server ") + display_;
        return false;
    }
    ::Display* display = Connection(input_);
    // A 100x100 window at (0,0) with no border, the target of FocusElsewhere.
    otherWork_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kOtherWorkSize,
                                     kOtherWorkSize, 0, 0, 0);
    XMapWindow(display, otherWork_);
    // XSync makes the server map this window before the watcher selects root events, so it never
    // appears in mapped_.
    XSync(display, False);
    watching_ = true;
    watcher_ = std::thread([this] { WatchWindows(); });
    return true;
}

bool XDesktop::StartXServer() {
    // The server writes the number of the display it took on its output once it accepts clients.
    xServer_.setProgram(QStringLiteral("Xvfb"));
    // -displayfd 1 makes Xvfb print its display number on standard output. The screen is 1366x768
    // at 24 bits, and TCP is off.
    xServer_.setArguments({"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
    xServer_.setStandardErrorFile(work_.filePath(QStringLiteral("xvfb.log")));
    xServer_.start();
    QByteArray number;
    // Collects output until a newline arrives or Xvfb exits, for up to 30 s. For example, output
    // "1\n" becomes display ":1".
    const bool ready = QTest::qWaitFor(
        [&] {
            number += xServer_.readAllStandardOutput();
            return number.endsWith('\n') || xServer_.state() == QProcess::NotRunning;
        },
        kStartBoundMs);
    // Xvfb exiting before it prints a full line counts as a failure.
    if (!ready || !number.endsWith('\n')) {
        problem_ = QStringLiteral("Xvfb did not start");
        return false;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

bool XDesktop::StartSoundServer() {
    const QString socket = work_.filePath(QStringLiteral("pulse.sock"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", work_.path());
    environment.insert("XDG_RUNTIME_DIR", work_.path());
    environment.remove("DISPLAY");
    soundProcess_.setProcessEnvironment(environment);
    soundProcess_.setProgram(QStringLiteral("pulseaudio"));
    // Loads only the listed modules: a null sink "bench", a 440 Hz sine source "microphone", and a
    // unix socket open to anonymous clients.
    soundProcess_.setArguments({"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                "-L", "module-null-sink sink_name=bench", "-L",
                                "module-sine-source source_name=microphone frequency=440", "-L",
                                "module-native-protocol-unix auth-anonymous=1 socket=" + socket});
    soundProcess_.setStandardOutputFile(work_.filePath(QStringLiteral("pulseaudio.log")));
    soundProcess_.setStandardErrorFile(work_.filePath(QStringLiteral("pulseaudio.log")));
    soundProcess_.start();
    // The socket file appearing marks readiness. An exit before that, or 30 s without it, fails.
    if (!QTest::qWaitFor(
            [&] { return QFile::exists(socket) || soundProcess_.state() == QProcess::NotRunning; },
            kStartBoundMs) ||
        !QFile::exists(socket)) {
        problem_ = QStringLiteral("PulseAudio did not start");
        return false;
    }
    soundServer_ = QStringLiteral("unix:") + socket;
    return true;
}

void XDesktop::WatchWindows() {
    ::Display* display = XOpenDisplay(display_.toLocal8Bit().constData());
    if (display == nullptr) {
        return;
    }
    const ::Window root = DefaultRootWindow(display);
    // SubstructureNotify on the root reports maps of the root's children, that is, of top-level
    // windows.
    XSelectInput(display, root, SubstructureNotifyMask);
    XFlush(display);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (watching_) {
        // With no queued event, it waits on the socket for up to 100 ms, so watching_ is checked
        // at least that often.
        if (XPending(display) == 0) {
            poll(&connection, 1, kWatchPollMs);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Only maps reported on the root itself are kept.
        if (event.type != MapNotify || event.xmap.event != root) {
            continue;
        }
        // The stamp is taken before the attribute round trip, so that query does not delay it.
        const qint64 heard = WallMicros();
        XWindowAttributes attributes{};
        // A window gone by the time of the query yields 0 and is not recorded.
        if (XGetWindowAttributes(display, event.xmap.window, &attributes) == 0) {
            continue;
        }
        const MappedWindow window{event.xmap.window, QPoint(attributes.x, attributes.y),
                                  QSize(attributes.width, attributes.height), heard};
        std::optional<QPoint> click;
        {
            std::lock_guard lock(mutex_);
            // The click fires once, and only for a window of exactly that size when some window is
            // already recorded. Example: a window at (300,200) with an offset of (40,50) is
            // clicked at (340,250).
            if (clickWhenMapped_ && !mapped_.empty() && clickWhenMapped_->first == window.size) {
                click = window.position + clickWhenMapped_->second;
                clickWhenMapped_.reset();
            }
            mapped_.push_back(window);
        }
        if (click) {
            // The click goes out on the watcher's connection, after the lock is released.
            ClickOn(display, *click);
        }
    }
    XCloseDisplay(display);
}

std::vector<XDesktop::MappedWindow> XDesktop::MappedWindows() const {
    std::lock_guard lock(mutex_);
    return mapped_;
}

void XDesktop::ForgetWindows() {
    std::lock_guard lock(mutex_);
    mapped_.clear();
}

void XDesktop::ClickWhenMapped(QSize size, QPoint at) {
    std::lock_guard lock(mutex_);
    clickWhenMapped_ = std::make_pair(size, at);
}

void XDesktop::Click(QPoint at) {
    ClickOn(Connection(input_), at);
}

void XDesktop::Type(const QString& text) {
    ::Display* display = Connection(input_);
    for (const QChar character : text) {
        const KeyCode key =
            XKeysymToKeycode(display, XStringToKeysym(QString(character).toLatin1().constData()));
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
    }
    XFlush(display);
}

void XDesktop::FocusElsewhere() {
    ::Display* display = Connection(input_);
    XTestFakeMotionEvent(display, DefaultScreen(display), kOtherWorkSize / 2, kOtherWorkSize / 2,
                         CurrentTime);
    // Keyboard focus goes to otherWork_ after the pointer is moved to its centre at (50,50).
    XSetInputFocus(display, otherWork_, RevertToParent, CurrentTime);
    XFlush(display);
}

void XDesktop::FocusFollowsPointer() {
    ::Display* display = Connection(input_);
    // PointerRoot sends keys to whatever window is under the pointer.
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XFlush(display);
}
