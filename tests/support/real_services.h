#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/http/curl_http_client.h"
#include "platform/platform_services.h"
#include "platform/rtc/linphone_platform.h"
#include "platform/settings/settings_store.h"
#include "platform/shell/url_opener.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/message_boxes.h"

// The real engine's options for a test: its state under `stateDirectory` and the dialer's own
// sounds; the rest as the dialer has them.
EngineOptions TestEngineOptions(const QString& stateDirectory);

// The dialer's own platform services, for a test that drives the whole dialer, with everything
// they write kept under `home`: the real engine (its state in engine/, its options as `adjust`
// leaves them), message boxes that close at once and are written down in messages.log, Qt's
// dialogs, the settings file config/Tavro/SoftPhone.ini, the call logs in data/, the desktop's
// URL opener, the HTTP client with short timeouts and the system clock. The provider's addresses
// are the test's to set.
class RealServices {
  public:
    explicit RealServices(const QString& home,
                          const std::function<void(EngineOptions&)>& adjust = nullptr);
    ~RealServices();
    RealServices(const RealServices&) = delete;
    RealServices& operator=(const RealServices&) = delete;

    PlatformServices Services();
    QString MessageLogPath() const { return home_ + QStringLiteral("/messages.log"); }
    QString DataFolder() const { return home_ + QStringLiteral("/data"); }

    EnginePlatform engine;
    QtMessageBoxes messages;
    QtDialogRunner dialogs;
    QSettingsStore settings;
    std::unique_ptr<DesktopUrlOpener> urls = std::make_unique<DesktopUrlOpener>();
    CurlHttpClient http;
    SystemClock clock;

  private:
    QString home_;
};
