#include "app/application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <optional>

#include "app/real_platform.h"
#include "platform/browser/browser_view.h"
#include "platform/shell/local_call_link_channel.h"
#include "platform/single_instance.h"
#include "platform/ui/app_identity.h"
#include "platform/ui/display_platform.h"
#include "platform/ui/message_boxes.h"
#include "ui/control_ids.h"
#include "ui/dialer_window.h"
#include "ui/skin/skin_edit.h"

namespace {

// How long a later start waits for the running copy to take its link. The running copy may be
// busy starting its engine.
constexpr std::chrono::milliseconds kHandOverBound{10000};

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

// The link to call the dialer was started with (the desktop's "%u"): the first argument that is
// not an option. Qt has taken its own options out already.
std::optional<QString> CallLinkArgument(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(QLatin1Char('-'))) {
            return arguments[i];
        }
    }
    return std::nullopt;
}

// Process-level tests name a file here; every text the number box takes is then written to it,
// so that a test can read what a real copy of the dialer shows there.
void RecordNumberBoxForTest(DialerWindow& window) {
    const QString path = qEnvironmentVariable("NORVEXA_TEST_NUMBER_LOG");
    auto* numberBox = window.ControlAs<SkinEdit>(ctl::kNumberEdit);
    if (path.isEmpty() || !numberBox) {
        return;
    }
    QObject::connect(numberBox, &SkinEdit::textChanged, numberBox, [path](const QString& text) {
        QFile log(path);
        if (log.open(QIODevice::Append | QIODevice::Text)) {
            log.write((text + QLatin1Char('\n')).toUtf8());
        }
    });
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
    const std::optional<QString> link = CallLinkArgument(QApplication::arguments());

    // Held until the process ends. A later start hands its link to the first copy, which shows
    // it; without a link, or when the first copy does not take it, the user is told. A first
    // copy that was closing meanwhile leaves the lock to this one.
    SingleInstanceLock lock(AppIdentity::kSingleInstanceName);
    if (!lock.TryAcquire()) {
        if (link && HandCallLinkToRunningCopy(CallLinkSocketPath(), *link, kHandOverBound)) {
            return 0;
        }
        if (!link || !lock.TryAcquire()) {
            QtMessageBoxes().ShowMessage(QStringLiteral("Another Instance is running"),
                                         IMessageBoxes::Icon::None);
            return 0;
        }
    }
    // Opened before anything slow, so that a later start soon finds this copy.
    LocalCallLinkServer callLinks(CallLinkSocketPath());
    callLinks.Listen();

    RealPlatform platform(&callLinks);
    TellWhenFilesAreKeptInMemory(platform);
    DialerWindow dialog(platform.Services());
    RecordNumberBoxForTest(dialog);
    if (link) {
        // Before the start-up, so that the number waits in the box while the user logs in.
        dialog.dialer().takeCallLink(*link);
    }
    dialog.run();
    return 0;
}
