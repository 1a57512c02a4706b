#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "fakes/fake_services.h"
#include "platform/http/curl_http_client.h"
#include "platform/rtc/linphone_platform.h"
#include "support/dialer_timers.h"
#include "support/enum_names.h"
#include "support/loopback_http_server.h"
#include "support/qt_printers.h"
#include "ui/control_ids.h"
#include "ui/dialer_window.h"

// The real main window on the real engine, the real HTTP client against an account service on
// 127.0.0.1 and real log files; only message boxes and modal dialogs are fakes, so that nothing
// blocks.
class RealEngineWindowTest : public ::testing::Test {
  protected:
    RealEngineWindowTest();
    // The same on an engine whose options `adjust` changes (shorter timers, say).
    explicit RealEngineWindowTest(const std::function<void(EngineOptions&)>& adjust);

    // Builds the window, starts it up and hands its dialer the credentials for `registrar`, as
    // the login does.
    void StartWindow(const QString& user, const QString& password, const QString& registrar);
    void Click(int controlId);
    QString Text(int controlId) { return window->Text(controlId); }
    // The UDP port the dialer's engine listens on for SIP.
    int EngineSipPort() const;
    // The seconds the duration line shows; -1 while it shows none.
    int ShownDurationSeconds();

    static bool WaitFor(const std::function<bool()>& condition, int milliseconds = 30000);

    FakePlatform platform;
    LoopbackHttpServer accountService;
    QTemporaryDir engineState;
    EnginePlatform engine;
    CurlHttpClient http;
    std::unique_ptr<DialerWindow> window;
    // The engine the dialer created, for as long as the dialer keeps it.
    std::weak_ptr<rtc::Client> engineClient;
};
