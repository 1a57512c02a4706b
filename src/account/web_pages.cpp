#include "account/web_pages.h"

#include "account/url_encoding.h"

QString WebPageUrl(const ProviderConfig& provider, WebPage page,
                   const PageCredentials& credentials) {
    const QString user = EncodeQueryValue(credentials.userName);
    switch (page) {
        case WebPage::HomePage:
            return provider.homePage.BaseUrl();
        case WebPage::Rates:
            return provider.homePage.BaseUrl() + QStringLiteral("/international_tariff.asp");
        case WebPage::Account:
            return provider.customerPortal.BaseUrl() + QStringLiteral("/auth/ClientEdit.aspx?id=") +
                   user;
        case WebPage::Recharge:
            return provider.customerPortal.BaseUrl() + QStringLiteral("/auth/topup.aspx");
        case WebPage::CallHistory:
            return provider.accountService.BaseUrl() +
                   QStringLiteral("/customer/GetCallHistory.aspx?pin=") + user +
                   QStringLiteral("&password=") + EncodeQueryValue(credentials.password);
        case WebPage::UserGuide:
            return provider.supportSite.BaseUrl() + QStringLiteral("/sip-softphone-user_guide.pdf");
        case WebPage::FeedbackForm:
            return provider.supportSite.BaseUrl() + QStringLiteral("/support/feedbackmail.html");
        case WebPage::PromotionBanner:
            return provider.accountService.BaseUrl() + QStringLiteral("/promo/dialer_offer.swf");
    }
    return {};
}
