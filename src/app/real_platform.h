#pragma once

#include <memory>

#include "platform/platform_services.h"

class QtMessageBoxes;
class QtDialogRunner;
class QSettingsStore;
class ISoundPlayer;
class DesktopUrlOpener;
class CurlHttpClient;
class SystemClock;
class IBrowserFactory;
class NetlinkNetworkWatch;
class LogindSleepWatch;

// The real platform services of a running dialer, owned for the life of the application.
class RealPlatform {
  public:
    RealPlatform();
    ~RealPlatform();

    const PlatformServices& Services() const { return services_; }

  private:
    std::unique_ptr<QtMessageBoxes> messages_;
    std::unique_ptr<QtDialogRunner> dialogs_;
    std::unique_ptr<QSettingsStore> settings_;
    std::shared_ptr<ISoundPlayer> sounds_;
    std::unique_ptr<DesktopUrlOpener> urls_;
    std::unique_ptr<CurlHttpClient> http_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<IBrowserFactory> browsers_;
    std::unique_ptr<NetlinkNetworkWatch> network_;
    std::unique_ptr<LogindSleepWatch> sleep_;
    PlatformServices services_;
};
