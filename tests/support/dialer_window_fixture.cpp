/*
 * Drives the real main window on fake services through its controls, the fake engine's events and
 * the fake dialog hook. The window is built lazily by Window(), so a test scripts the fakes first
 * and every helper then reaches the same window. Engine events go through the fake engine and are
 * then flushed to the dialer, so a helper's effects are visible as soon as it returns.
 */
#include "support/dialer_window_fixture.h"

#include <QCoreApplication>
#include <QTest>

#include "support/clicks.h"
#include "ui/call_history_dialog.h"

// Built only on first use and then reused, so fakes scripted before the first call are the ones
// the window sees; showing it lets mouse clicks reach its controls.
DialerWindow& DialerWindowFixture::Window() {
    if (!window) {
        window = std::make_unique<DialerWindow>(platform.Services());
        window->show();
    }
    return *window;
}

DialerWindow& DialerWindowFixture::StartedWindow() {
    Window().initialise();
    return *window;
}

void DialerWindowFixture::Click(int controlId) {
    ClickControl(Window(), controlId);
}

// The dialer posts the event to itself; flushing its posted events here makes the handling finish
// before this returns, so the test can check the result at once.
void DialerWindowFixture::Deliver(rtc::EventType type, rtc::EventPtr event) {
    platform.rtc->Deliver(type, std::move(event));
    QCoreApplication::sendPostedEvents(&TheDialer());
}

void DialerWindowFixture::SessionEvent(rtc::SessionState state,
                                       std::shared_ptr<rtc::Session> session) {
    Deliver(rtc::EventType::SessionStateChange,
            std::make_shared<FakeSessionEvent>(state, std::move(session)));
}

void DialerWindowFixture::LogInAndRegister() {
    // The credentials must be in place before Register is pressed, since pressing it starts a
    // login with them; the registrar's answer is the Registered state with code 200.
    TheDialer().credentials() = {
        .userName = "alice", .password = "secret", .sipDomain = "sip.example.net"};
    Click(ctl::kRegisterButton);
    Deliver(rtc::EventType::RegistrationStateChange,
            std::make_shared<FakeRegistrationEvent>(rtc::RegistrationState::Registered, 200));
}

std::shared_ptr<FakeSession> DialerWindowFixture::IncomingFrom(const QString& uri) {
    // The session carries the caller as its one participant before the Incoming event is
    // delivered, so the dialer finds the caller when it handles the event.
    auto session = platform.rtc->NewSession();
    session->participants.push_back(std::make_shared<FakeParticipant>(uri));
    SessionEvent(rtc::SessionState::Incoming, session);
    return session;
}

void DialerWindowFixture::Dial(const QString& number) {
    Window().SetText(ctl::kNumberEdit, number);
    Click(ctl::kPickupButton);
    // The call is placed only after the tones end, so the wait makes the call exist when this
    // returns; it waits up to the 20000 ms default.
    EXPECT_TRUE(WaitFor([this] { return !Dialling(); })) << "the tones did not end";
}

CallLog DialerWindowFixture::HistoryOpensOn() {
    std::optional<CallLog> shown;
    // The handler is installed before the menu command because the dialog runs modally inside it;
    // rejecting closes it once the shown log is taken.
    platform.dialogs.On(QStringLiteral("CallHistoryDialog")) = [&shown](QDialog& history) {
        shown = static_cast<CallHistoryDialog&>(history).ShownLog();
        return QDialog::Rejected;
    };
    Window().openRecentCalls();
    // Cleared at once, since the handler holds a reference to the local `shown`, which no longer
    // exists after this returns.
    platform.dialogs.On(QStringLiteral("CallHistoryDialog")) = nullptr;
    EXPECT_TRUE(shown) << "the call history was not opened";
    // A value is still returned when the history never opened, so the caller goes on after the
    // failed expectation.
    return shown.value_or(CallLog::Dialled);
}

QStringList DialerWindowFixture::Log(CallLog log) {
    QStringList numbers;
    for (const QString& entry : LoadCallLog(platform.files, log).lines) {
        numbers.append(CallRecordNumber(entry));
    }
    return numbers;
}

bool DialerWindowFixture::WaitFor(const std::function<bool()>& condition, int milliseconds) {
    return QTest::qWaitFor(condition, milliseconds);
}
