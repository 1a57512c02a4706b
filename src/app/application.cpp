#include "app/application.h"

#include <QApplication>
#include <QDir>

#include "app/real_platform.h"
#include "platform/browser/browser_view.h"
#include "platform/single_instance.h"
#include "platform/ui/app_identity.h"
#include "platform/ui/display_platform.h"
#include "platform/ui/message_boxes.h"
#include "ui/dialer_window.h"

namespace {

// Said once, at start: the user's calls and contacts will not outlive this run.
void TellWhenFilesAreKeptInMemory(const RealPlatform& platform) {
    if (!platform.Services().dataDirectory.IsSessionOnly()) {
        return;
    }
    platform.Services().messages->ShowMessage(
        QStringLiteral("The folder for your call logs could not be made: %1. Calls and contacts "
                       "will be kept only until you close the dialer.")
            .arg(QDir::toNativeSeparators(platform.DataFolder())),
        IMessageBoxes::Icon::Warning);
}

}  // namespace

int Application::Run(int argc, char** argv) {
    PrepareEmbeddedBrowser();
    const bool platformRequested = RequestDisplayPlatform();
    QApplication app(argc, argv);
    if (platformRequested) {
        WithdrawDisplayPlatform();
    }
    QApplication::setApplicationName(AppIdentity::kMessageCaption);
    QApplication::setApplicationDisplayName(AppIdentity::kWindowTitle);

    // Held until the process ends; the first copy is neither raised nor told.
    SingleInstanceLock lock(AppIdentity::kSingleInstanceName);
    if (!lock.TryAcquire()) {
        QtMessageBoxes().ShowMessage(QStringLiteral("Another Instance is running"),
                                     IMessageBoxes::Icon::None);
        return 0;
    }

    RealPlatform platform;
    TellWhenFilesAreKeptInMemory(platform);
    DialerWindow dialog(platform.Services());
    dialog.run();
    return 0;
}
