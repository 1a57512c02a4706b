#include "app/real_platform.h"

#include "platform/clock.h"
#include "platform/data_directory.h"
#include "platform/settings/settings_store.h"
#include "platform/shell/url_opener.h"
#include "platform/sound/sound_player.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/message_boxes.h"

RealPlatform::RealPlatform()
    : messages_(std::make_unique<QtMessageBoxes>()),
      dialogs_(std::make_unique<QtDialogRunner>()),
      settings_(std::make_unique<QSettingsStore>()),
      urls_(std::make_unique<DesktopUrlOpener>()),
      clock_(std::make_unique<SystemClock>()) {
    services_.messages = messages_.get();
    services_.dialogs = dialogs_.get();
    services_.settings = settings_.get();
    services_.sounds = sounds_.get();
    services_.urls = urls_.get();
    services_.clock = clock_.get();
    services_.dataDirectory = PerUserDataDirectory();
    services_.provider = DefaultProviderConfig();
}

RealPlatform::~RealPlatform() = default;
