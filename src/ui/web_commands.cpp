// The main window's links and buttons that lead to the provider's web pages.
#include <QPushButton>

#include "account/web_pages.h"
#include "platform/browser/browser_view.h"
#include "platform/ui/dialog_runner.h"
#include "ui/control_ids.h"
#include "ui/dialer_window.h"
#include "ui/feedback_dialog.h"
#include "ui/skin/skin_label.h"

void DialerWindow::ConnectWebCommands() {
    // Pairs each control id with the page it opens; an id whose control is missing, or is neither
    // a push button nor a skin label, gets no connection.
    const std::pair<int, WebPage> pages[] = {
        {ctl::kRatesButton, WebPage::Rates},       {ctl::kAccountPageButton, WebPage::Account},
        {ctl::kRechargeButton, WebPage::Recharge}, {ctl::kHomePageLink, WebPage::HomePage},
        {ctl::kHelpFileLink, WebPage::UserGuide},
    };
    for (const auto& [id, page] : pages) {
        // The page is captured by value, so each control opens its own page; dialer_.get() as the
        // context drops the connection if the dialer goes first.
        const auto open = [this, page] { dialer_->openPage(page); };
        // Buttons and the notifying link labels alike.
        if (auto* button = ControlAs<QPushButton>(id)) {
            connect(button, &QPushButton::clicked, dialer_.get(), open);
        } else if (auto* link = ControlAs<SkinLabel>(id)) {
            connect(link, &SkinLabel::clicked, dialer_.get(), open);
        }
    }
    if (auto* feedback = ControlAs<QPushButton>(ctl::kFeedbackButton)) {
        connect(feedback, &QPushButton::clicked, this, &DialerWindow::ShowFeedbackForm);
    }
}

void DialerWindow::ShowFeedbackForm() {
    IBrowserFactory* browsers = services_.browsers;
    // With no browser factory, or one that cannot embed, the form opens through openPage instead
    // of a dialog.
    if (!browsers || !browsers->CanEmbed()) {
        dialer_->openPage(WebPage::FeedbackForm);
        return;
    }
    // The dialog is a local, so it is destroyed when this method returns after Run.
    FeedbackDialog feedback(browsers, WebPageUrl(services_.provider, WebPage::FeedbackForm), this);
    services_.dialogs->Run(feedback);
}
