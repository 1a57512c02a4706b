#include "support/main_window_fixture.h"

#include <QCoreApplication>
#include <QTest>

CTavroSoftPhoneDlg& MainWindowFixture::Window() {
    if (!window) {
        window = std::make_unique<CTavroSoftPhoneDlg>(platform.Services());
        window->show();
    }
    return *window;
}

CTavroSoftPhoneDlg& MainWindowFixture::StartedWindow() {
    Window().OnInitDialog();
    return *window;
}

void MainWindowFixture::Click(int controlId) {
    auto* button = Window().ControlAs<QAbstractButton>(controlId);
    ASSERT_NE(button, nullptr) << "no button " << controlId;
    QTest::mouseClick(button, Qt::LeftButton);
}

void MainWindowFixture::Deliver(rtc::EventType type, rtc::EventPtr event) {
    platform.rtc->Deliver(type, std::move(event));
    QCoreApplication::sendPostedEvents(window.get());
}

bool MainWindowFixture::WaitFor(const std::function<bool()>& condition, int milliseconds) {
    return QTest::qWaitFor(condition, milliseconds);
}
