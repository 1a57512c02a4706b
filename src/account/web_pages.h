#pragma once

#include <QString>

#include "platform/provider_config.h"

// The provider's web pages the dialer opens for the user.
enum class WebPage {
    HomePage,         // the home page site's root
    Rates,            // international rates
    Account,          // account details of the user
    Recharge,         // top-up
    CallHistory,      // the web call history of the user
    UserGuide,        // the dialer's user guide
    FeedbackForm,     // the maker's feedback form
    PromotionBanner,  // the promotion shown at the foot of the main window
};

// What some pages carry in their query: the user name and password of the last login.
struct PageCredentials {
    QString userName;
    QString password;
};

// The full address of `page` on the provider's endpoints. Query values are percent-encoded, so
// that a name or password with "&", "=", "#" or blanks reaches the page as typed.
QString WebPageUrl(const ProviderConfig& provider, WebPage page,
                   const PageCredentials& credentials = {});
