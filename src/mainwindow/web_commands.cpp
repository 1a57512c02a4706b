// The main window's links and buttons that lead to the provider's web pages.
#include <QPushButton>

#include "account/feedback_dlg.h"
#include "account/web_page_commands.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/tavro_softphone_dlg.h"
#include "platform/browser/browser_view.h"
#include "platform/ui/dialog_runner.h"
#include "skin/tavro_label.h"

namespace {

// The feedback form in its own dialog, or in the system browser where nothing can be embedded.
void ShowFeedbackForm(DialerContext& context, QWidget* parent) {
    IBrowserFactory* browsers = context.services.browsers;
    if (!browsers || !browsers->CanEmbed()) {
        OpenWebPage(context, WebPage::FeedbackForm);
        return;
    }
    CFeedback feedback(browsers, WebPageUrl(context.services.provider, WebPage::FeedbackForm),
                       parent);
    context.services.dialogs->Run(feedback);
}

}  // namespace

void CTavroSoftPhoneDlg::ConnectWebCommands() {
    const std::pair<int, WebPage> pages[] = {
        {ctl::kRatesButton, WebPage::Rates},       {ctl::kAccountPageButton, WebPage::Account},
        {ctl::kRechargeButton, WebPage::Recharge}, {ctl::kHomePageLink, WebPage::HomePage},
        {ctl::kHelpFileLink, WebPage::UserGuide},
    };
    for (const auto& [id, page] : pages) {
        const auto open = [this, page] { OpenWebPage(context_, page); };
        // Buttons and the notifying link labels alike.
        if (auto* button = ControlAs<QPushButton>(id)) {
            connect(button, &QPushButton::clicked, this, open);
        } else if (auto* link = ControlAs<CTavroLabel>(id)) {
            connect(link, &CTavroLabel::clicked, this, open);
        }
    }
    if (auto* feedback = ControlAs<QPushButton>(ctl::kFeedbackButton)) {
        connect(feedback, &QPushButton::clicked, this,
                [this] { ShowFeedbackForm(context_, this); });
    }
}
