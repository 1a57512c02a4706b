#include "account/web_page_commands.h"

#include "mainwindow/control_ids.h"
#include "platform/shell/url_opener.h"
#include "platform/ui/message_boxes.h"

namespace {

PageCredentials CredentialsInWindow(const IDialerView& view) {
    return {view.Text(ctl::kUserNameEdit), view.Text(ctl::kPasswordEdit)};
}

}  // namespace

void OpenWebPage(DialerContext& context, WebPage page) {
    const QString url =
        WebPageUrl(context.services.provider, page, CredentialsInWindow(context.view));
    if (!context.services.urls->Open(url)) {
        // The address may carry the password, so the message does not repeat it.
        context.services.messages->ShowMessage(
            QStringLiteral("No web browser could be started to open the page."),
            IMessageBoxes::Icon::Warning);
    }
}
