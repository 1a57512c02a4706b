#pragma once

#include <QString>

#include "platform/data_directory.h"
#include "platform/provider_config.h"
#include "platform/rtc/rtc_client.h"

class IMessageBoxes;
class IDialogRunner;
class ISettingsStore;
class ISoundPlayer;
class IUrlOpener;
class IHttpClient;
class IClock;
class IBrowserFactory;
class INetworkWatch;
class ISleepWatch;
class ICallLinkInbox;
class ICallNotifier;

// Everything the main window reaches of the platform, handed in at construction so that tests
// can hand in fakes. The services are owned by whoever builds the window and outlive it.
struct PlatformServices {
    rtc::ClientFactory createRtcClient;
    IMessageBoxes* messages = nullptr;
    IDialogRunner* dialogs = nullptr;
    ISettingsStore* settings = nullptr;
    ISoundPlayer* sounds = nullptr;
    IUrlOpener* urls = nullptr;
    IHttpClient* http = nullptr;
    IClock* clock = nullptr;
    IBrowserFactory* browsers = nullptr;  // null: no embedded browser
    INetworkWatch* network = nullptr;     // null: a network that never changes
    ISleepWatch* sleep = nullptr;         // null: a machine that never sleeps
    ICallLinkInbox* callLinks = nullptr;  // null: no later start hands a link over
    ICallNotifier* notifier = nullptr;    // null: a desktop without notifications
    bool trayAvailable = false;           // the desktop shows icons in a tray
    DataDirectory dataDirectory = DataDirectory::SessionOnly();
    ProviderConfig provider;
};
