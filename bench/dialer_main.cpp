// The dialer under measure: the dialer's own window, engine and services as the application
// builds them, with a person's part (reading message boxes, logging in, pressing buttons)
// played by DialerDriver. Started by norvexa-bench, one process per run.
#include <QApplication>
#include <cstdio>

#include "app/real_platform.h"
#include "dialer_driver.h"
#include "dialer_options.h"
#include "dialer_services.h"
#include "platform/browser/browser_view.h"
#include "platform/single_instance.h"
#include "platform/ui/app_identity.h"
#include "ui/dialer_window.h"
#include "wall_clock.h"

int main(int argc, char** argv) {
    Report(dialer_report::kMain, WallMicros());
    // As Application::Run starts the application, with other services in the person's part.
    PrepareEmbeddedBrowser();
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppIdentity::kMessageCaption);
    QApplication::setApplicationDisplayName(AppIdentity::kWindowTitle);
    const std::optional<DialerOptions> options =
        ParseDialerArguments(QApplication::arguments().mid(1));
    if (!options) {
        std::fprintf(stderr, "usage: %s <sip domain> <user> <password> <account service url>\n",
                     argv[0]);
        return 2;
    }
    SingleInstanceLock lock(AppIdentity::kSingleInstanceName);
    if (!lock.TryAcquire()) {
        std::fprintf(stderr, "another dialer runs for this user\n");
        return 1;
    }
    RealPlatform platform(nullptr);  // the benchmark takes no links from later starts
    ReadAndClosedBoxes messages;
    LoggingInDialogs dialogs(options->user, options->password);
    PlatformServices services = platform.Services();
    services.messages = &messages;
    services.dialogs = &dialogs;
    services.provider.sipDomain = options->provider;
    services.provider.accountService = options->accountService;
    services.provider.homePage = options->accountService;
    services.provider.customerPortal = options->accountService;
    services.provider.supportSite = options->accountService;

    DialerWindow window(services);
    DialerDriver driver(window, dialogs);
    window.run();
    return 0;
}
