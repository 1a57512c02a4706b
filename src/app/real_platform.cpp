#include "app/real_platform.h"

#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include "platform/browser/browser_view.h"
#include "platform/clock.h"
#include "platform/data_directory.h"
#include "platform/desktop/freedesktop_call_notifier.h"
#include "platform/engine_module.h"
#include "platform/http/curl_http_client.h"
#include "platform/network/logind_sleep_watch.h"
#include "platform/network/netlink_network_watch.h"
#include "platform/resource_paths.h"
#include "platform/settings/settings_store.h"
#include "platform/shell/url_opener.h"
#include "platform/sound/sound_player.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/message_boxes.h"

RealPlatform::RealPlatform(ICallLinkInbox* callLinks)
    : messages_(std::make_unique<QtMessageBoxes>()),
      dialogs_(std::make_unique<QtDialogRunner>()),
      settings_(std::make_unique<QSettingsStore>()),
      urls_(std::make_unique<DesktopUrlOpener>()),
      http_(std::make_unique<CurlHttpClient>()),
      clock_(std::make_unique<SystemClock>()),
      browsers_(MakeBrowserFactory()),
      dataFolder_(PerUserDataFolder()),
      network_(std::make_unique<NetlinkNetworkWatch>()),
      sleep_(std::make_unique<LogindSleepWatch>()),
      notifier_(std::make_unique<FreedesktopCallNotifier>()) {
    const DataDirectory dataDirectory = OpenDataDirectory(dataFolder_);
    EngineOptions engine;
    if (dataDirectory.IsSessionOnly()) {
        sessionEngineState_ = std::make_unique<QTemporaryDir>();
        engine.stateDirectory = sessionEngineState_->path();
    } else {
        engine.stateDirectory = dataDirectory.FilePath(QStringLiteral("engine"));
    }
    engine.soundsDirectory = SoundsDirectory();
    const ProviderConfig provider = DefaultProviderConfig();
    engine.transport = provider.sipTransport;
    engine.mediaEncryption = provider.mediaEncryption;
    EnginePlatform platform = LoadEnginePlatformWhenNeeded(EngineModulePath(), engine);
    sounds_ = platform.sounds;
    services_.createRtcClient = platform.createClient;
    services_.messages = messages_.get();
    services_.dialogs = dialogs_.get();
    services_.settings = settings_.get();
    services_.sounds = sounds_.get();
    services_.urls = urls_.get();
    services_.http = http_.get();
    services_.clock = clock_.get();
    services_.browsers = browsers_.get();
    services_.network = network_.get();
    services_.sleep = sleep_.get();
    services_.callLinks = callLinks;
    services_.notifier = notifier_.get();
    services_.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    services_.dataDirectory = dataDirectory;
    services_.provider = provider;
}

RealPlatform::~RealPlatform() = default;
