#pragma once

#include <QString>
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
class QTemporaryDir;
class NetlinkNetworkWatch;
class LogindSleepWatch;
class ICallLinkInbox;
class FreedesktopCallNotifier;

// The real platform services of a running dialer, owned for the life of the application.
class RealPlatform {
  public:
    // `callLinks` brings the links later starts hand over; it outlives the platform.
    explicit RealPlatform(ICallLinkInbox* callLinks);
    ~RealPlatform();

    const PlatformServices& Services() const { return services_; }
    // The folder the dialer's own files belong in; when it could not be made, they are kept in
    // memory for the run (Services().dataDirectory.IsSessionOnly()).
    const QString& DataFolder() const { return dataFolder_; }

  private:
    std::unique_ptr<QtMessageBoxes> messages_;
    std::unique_ptr<QtDialogRunner> dialogs_;
    std::unique_ptr<QSettingsStore> settings_;
    std::shared_ptr<ISoundPlayer> sounds_;
    std::unique_ptr<DesktopUrlOpener> urls_;
    std::unique_ptr<CurlHttpClient> http_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<IBrowserFactory> browsers_;
    QString dataFolder_;
    // The engine's state for this run only, when the data folder could not be made.
    std::unique_ptr<QTemporaryDir> sessionEngineState_;
    std::unique_ptr<NetlinkNetworkWatch> network_;
    std::unique_ptr<LogindSleepWatch> sleep_;
    std::unique_ptr<FreedesktopCallNotifier> notifier_;
    PlatformServices services_;
};
