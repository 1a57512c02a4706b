#include "account/web_page_commands.h"

#include "platform/shell/url_opener.h"
#include "platform/ui/message_boxes.h"

void OpenWebPage(DialerContext& context, WebPage page) {
    const Credentials& login = context.state.credentials;
    const QString url =
        WebPageUrl(context.services.provider, page, {login.userName, login.password});
    if (!context.services.urls->Open(url)) {
        // The address may carry the password, so the message does not repeat it.
        context.services.messages->ShowMessage(
            QStringLiteral("No web browser could be started to open the page."),
            IMessageBoxes::Icon::Warning);
    }
}
