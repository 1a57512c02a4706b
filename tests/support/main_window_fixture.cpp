/*
 * Drives the CTavroSoftPhoneDlg main window on fake services in the same way as the dialer
 * fixture. The window is built lazily so fakes are scripted first, and engine events are delivered
 * through the fake engine and then flushed to the dialer. The history is read through the fake
 * dialog hook, and the call logs are read from the platform's data directory.
 */
#include "support/main_window_fixture.h"

#include <QCoreApplication>
#include <QTest>

#include "mainwindow/call_log_dlg.h"

CTavroSoftPhoneDlg& MainWindowFixture::Window() {
    if (!window) {
        window = std::make_unique<CTavroSoftPhoneDlg>(platform.Services());
        window->show();
    }
    return *window;
}

CTavroSoftPhoneDlg& MainWindowFixture::StartedWindow() {
    // Start-up is the window's OnInitDialog, run on the window Window() builds.
    Window().OnInitDialog();
    return *window;
}

void MainWindowFixture::Click(int controlId) {
    auto* button = Window().ControlAs<QAbstractButton>(controlId);
    // A missing control fails the test and returns before any click.
    ASSERT_NE(button, nullptr) << "no button " << controlId;
    QTest::mouseClick(button, Qt::LeftButton);
}

void MainWindowFixture::Deliver(rtc::EventType type, rtc::EventPtr event) {
    platform.rtc->Deliver(type, std::move(event));
    // Flushing the dialer's posted events makes the handling finish before this returns.
    QCoreApplication::sendPostedEvents(&TheDialer());
}

void MainWindowFixture::SessionEvent(rtc::SessionState state,
                                     std::shared_ptr<rtc::IRTCSession> session) {
    Deliver(rtc::EventType::SessionStateChange,
            std::make_shared<FakeSessionEvent>(state, std::move(session)));
}

std::shared_ptr<FakeSession> MainWindowFixture::IncomingFrom(const QString& uri) {
    auto session = platform.rtc->NewSession();
    session->participants.push_back(std::make_shared<FakeParticipant>(uri));
    SessionEvent(rtc::SessionState::Incoming, session);
    return session;
}

CallLog MainWindowFixture::HistoryOpensOn() {
    std::optional<CallLog> shown;
    // Installed before the menu command, which runs the dialog modally; answering it with the
    // cancel result closes it once the shown log is taken.
    platform.dialogs.On(QStringLiteral("CCallLog")) = [&shown](QDialog& history) {
        shown = static_cast<CCallLog&>(history).ShownLog();
        return ctl::kResultCancel;
    };
    Window().OnRecentCallCommand();
    // Cleared because the handler refers to the local `shown`, which ends with this call.
    platform.dialogs.On(QStringLiteral("CCallLog")) = nullptr;
    EXPECT_TRUE(shown) << "the call history was not opened";
    return shown.value_or(CallLog::Dialled);
}

QStringList MainWindowFixture::Log(CallLog log) {
    QStringList numbers;
    // Reads the log file from the data directory, giving the records' numbers in file order.
    for (const QString& entry : LoadCallLog(platform.dataDirectory.path(), log).lines) {
        numbers.append(CallRecordNumber(entry));
    }
    return numbers;
}

bool MainWindowFixture::WaitFor(const std::function<bool()>& condition, int milliseconds) {
    return QTest::qWaitFor(condition, milliseconds);
}
