#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "data/call_log.h"
#include "fakes/fake_services.h"
#include "support/dialer_timers.h"
#include "support/enum_names.h"
#include "support/qt_printers.h"
#include "ui/control_ids.h"
#include "ui/dialer_window.h"

// The real main window on fake services, shown offscreen.
class DialerWindowFixture : public ::testing::Test {
  protected:
    // Builds the window; call after scripting the fakes.
    DialerWindow& Window();
    // Builds the window and runs its start-up.
    DialerWindow& StartedWindow();
    Dialer& TheDialer() { return Window().dialer(); }

    void Click(int controlId);
    QString Text(int controlId) { return Window().Text(controlId); }
    // Delivers an engine event through the sink and lets the dialer handle the posted message.
    void Deliver(rtc::EventType type, rtc::EventPtr event);
    void SessionEvent(rtc::SessionState state, std::shared_ptr<rtc::Session> session);
    // Logs in as alice at sip.example.net, and the registrar takes the registration.
    void LogInAndRegister();
    // The engine announces a call from `uri`.
    std::shared_ptr<FakeSession> IncomingFrom(const QString& uri);

    bool Flashing() { return FlashTimer(TheDialer()).isActive(); }
    bool Counting() { return DurationTimer(TheDialer()).isActive(); }
    // The tones of a number being dialled play: the call is placed when they end.
    bool Dialling() { return DialPreviewTimer(TheDialer()).isActive(); }
    // Puts `number` in the number box, presses Pickup and waits until its tones have played.
    void Dial(const QString& number);
    // Opens the call history from the Option menu and tells which log it showed first.
    CallLog HistoryOpensOn();
    // The numbers of a call log's records, in file order.
    QStringList Log(CallLog log);

    // Pumps events until `condition` holds; false when it did not within the bound.
    static bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000);

    FakePlatform platform;
    std::unique_ptr<DialerWindow> window;
};
