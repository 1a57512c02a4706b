#include "dialer_driver.h"

#include <unistd.h>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>

#include "dialer_options.h"
#include "ui/control_ids.h"
#include "ui/dialer_window.h"
#include "wall_clock.h"

namespace {

constexpr int kReadyToCallBoundMs = 30000;
constexpr int kIncomingCallBoundMs = 10000;
// The longest tone preview, 128 tones, takes 12.8 s.
constexpr int kDialledBoundMs = 30000;

}  // namespace

void Report(const char* what, qint64 micros, const QString& more) {
    std::printf("%s %lld%s%s\n", what, static_cast<long long>(micros), more.isEmpty() ? "" : " ",
                qPrintable(more));
    std::fflush(stdout);
}

DialerDriver::DialerDriver(DialerWindow& window, LoggingInDialogs& dialogs)
    : window_(window),
      dialogs_(dialogs),
      dialPreviewTimer_(window.dialer().findChild<QObject*>(QStringLiteral("dialPreviewTimer"))),
      input_(STDIN_FILENO, QSocketNotifier::Read) {
    window_.installEventFilter(this);
    if (dialPreviewTimer_) {
        dialPreviewTimer_->installEventFilter(this);
    }
    connect(&window_, &DialerWindow::initialised, this, &DialerDriver::ReportInitialised);
    connect(&input_, &QSocketNotifier::activated, this, &DialerDriver::ReadCommands);
}

bool DialerDriver::eventFilter(QObject* watched, QEvent* event) {
    // The beat starts before the dialer hears of it: the last one is the end of the preview,
    // the moment the call is placed.
    if (watched == dialPreviewTimer_ && event->type() == QEvent::Timer) {
        lastPreviewBeat_ = WallMicros();
    }
    if (watched == &window_ && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        Report(dialer_report::kPainted, WallMicros());
    }
    return false;
}

void DialerDriver::ReportInitialised() {
    Report(dialer_report::kInitialised, WallMicros());
    // Without a sound card the start-up does not ask for the login: the user presses LOGIN.
    if (dialogs_.LoginsAnswered() == 0) {
        Press(ctl::kLoginButton);
    }
}

void DialerDriver::ReadCommands() {
    char buffer[256];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        // The benchmark went away: end as the close button does.
        input_.setEnabled(false);
        window_.closeWindow();
        return;
    }
    unread_.append(buffer, count);
    // A command may wait for the window; commands that arrive meanwhile wait their turn.
    input_.setEnabled(false);
    for (qsizetype end = unread_.indexOf('\n'); end >= 0; end = unread_.indexOf('\n')) {
        const QByteArray line = unread_.left(end).trimmed();
        unread_.remove(0, end + 1);
        Execute(line);
    }
    input_.setEnabled(true);
}

void DialerDriver::Execute(const QByteArray& line) {
    if (line.startsWith("dial ")) {
        Dial(QString::fromUtf8(line.mid(5)));
    } else if (line == "answer") {
        Answer();
    } else if (line == "hangup") {
        HangUp();
    } else if (line == "quit") {
        window_.closeWindow();
    }
}

void DialerDriver::Dial(const QString& number) {
    const Dialer& dialer = window_.dialer();
    // A user waits until the window shows it is registered and the last call has ended.
    WaitUntil([&dialer] { return dialer.registered() && dialer.phase() == CallPhase::Idle; },
              kReadyToCallBoundMs);
    window_.SetText(ctl::kNumberEdit, number);
    lastPreviewBeat_ = 0;
    const qint64 pressed = WallMicros();
    Press(ctl::kPickupButton);
    WaitUntil([&dialer] { return dialer.phase() != CallPhase::Dialling; }, kDialledBoundMs);
    const qint64 previewEnd = lastPreviewBeat_;
    if (previewEnd == 0 || !dialer.hasSession()) {
        Report(dialer_report::kDialFailed, WallMicros());
        return;
    }
    Report(dialer_report::kDialled, previewEnd,
           QString::number(static_cast<double>(previewEnd - pressed) / 1000.0, 'f', 1));
}

void DialerDriver::Answer() {
    const Dialer& dialer = window_.dialer();
    // The caller may hear the ring before the window shows the call: wait for the window.
    if (WaitUntil([&dialer] { return IncomingCallWaits(dialer.phase()); }, kIncomingCallBoundMs)) {
        Press(ctl::kPickupButton);
    }
}

void DialerDriver::HangUp() {
    const int button = window_.Control(ctl::kHangupLoggedInButton)->isVisible()
                           ? ctl::kHangupLoggedInButton
                           : ctl::kHangupButton;
    Report(dialer_report::kHungUp, WallMicros());
    Press(button);
}

void DialerDriver::Press(int controlId) {
    if (auto* button = window_.ControlAs<QAbstractButton>(controlId)) {
        button->click();
    }
}

bool DialerDriver::WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    // Whatever makes the condition true arrives as an event: wait for events, not for time.
    while (!condition() && waited.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return condition();
}
