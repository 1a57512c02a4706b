#include "account/web_page_commands.h"

#include "platform/shell/url_opener.h"
#include "platform/ui/message_boxes.h"

void OpenWebPage(const PlatformServices& services, const Credentials& login, WebPage page) {
    const QString url = WebPageUrl(services.provider, page, {login.userName, login.password});
    if (!services.urls->Open(url)) {
        // The address may carry the password, so the message does not repeat it.
        services.messages->ShowMessage(
            QStringLiteral("No web browser could be started to open the page."),
            IMessageBoxes::Icon::Warning);
    }
}
