/*
 * Tests WebPageUrl, which joins a ProviderConfig endpoint (scheme, host, optional port) with each
 * page's fixed path. For the account and call-history pages it also adds the user's credentials as
 * query values.
 */
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "account/web_pages.h"
#include "support/qt_printers.h"

namespace {

// Only the account service has a port. The expected URLs show it as ":8080" there and show nothing
// where the port is empty.
ProviderConfig Provider() {
    ProviderConfig provider;
    provider.accountService = {"http", "account.example.net", "8080"};
    provider.homePage = {"http", "www.example.net", {}};
    provider.customerPortal = {"http", "portal.example.net", {}};
    provider.supportSite = {"http", "support.example.net", {}};
    return provider;
}

TEST(WebPageUrl, EachPageLivesAtItsEndpointAndPath) {
    const struct {
        WebPage page;
        const char* url;
    } cases[] = {
        {WebPage::HomePage, "http://www.example.net"},
        {WebPage::Rates, "http://www.example.net/international_tariff.asp"},
        {WebPage::Account, "http://portal.example.net/auth/ClientEdit.aspx?id=alice"},
        {WebPage::Recharge, "http://portal.example.net/auth/topup.aspx"},
        {WebPage::CallHistory,
         "http://account.example.net:8080/customer/GetCallHistory.aspx?pin=alice&password=secret"},
        {WebPage::UserGuide, "http://support.example.net/sip-softphone-user_guide.pdf"},
        {WebPage::FeedbackForm, "http://support.example.net/support/feedbackmail.html"},
        {WebPage::PromotionBanner, "http://account.example.net:8080/promo/dialer_offer.swf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(WebPageUrl(Provider(), c.page, {"alice", "secret"}), QString::fromLatin1(c.url));
    }
}

// What the web server reads back from the query: each value exactly as it was typed, however it
// is spelled.
TEST(WebPageUrl, CredentialsReachThePageExactlyAsTyped) {
    // Each name or password holds something a query can misread: "&" and "=" that would start new
    // items, "#" that would start a fragment, blanks, "%" and "+", and non-ASCII letters.
    const PageCredentials cases[] = {
        {"", ""},
        {"a&b", "x&password=y"},
        {"user=1", "p=q"},
        {"#frag", "pa#ss"},
        {"two words", " lead and trail "},
        {"100%", "+plus+"},
        {QString::fromUtf8("J\xC3\xBCrgen"), QString::fromUtf8("\xE2\x82\xAC")},
    };
    for (const PageCredentials& typed : cases) {
        SCOPED_TRACE(typed.userName.toStdString() + " / " + typed.password.toStdString());
        // StrictMode parsing marks the URL invalid on a stray "%" or on any character that should
        // have been encoded.
        const QUrl account(WebPageUrl(Provider(), WebPage::Account, typed), QUrl::StrictMode);
        const QUrl history(WebPageUrl(Provider(), WebPage::CallHistory, typed), QUrl::StrictMode);
        ASSERT_TRUE(account.isValid());
        ASSERT_TRUE(history.isValid());
        EXPECT_TRUE(account.fragment().isEmpty());
        EXPECT_TRUE(history.fragment().isEmpty());
        const QUrlQuery accountQuery(account);
        const QUrlQuery historyQuery(history);
        // Comparing the whole decoded item list shows two things: each value comes back exactly,
        // and no typed "&password=" added an item of its own.
        EXPECT_EQ(accountQuery.queryItems(QUrl::FullyDecoded),
                  (QList<QPair<QString, QString>>{{"id", typed.userName}}));
        EXPECT_EQ(historyQuery.queryItems(QUrl::FullyDecoded),
                  (QList<QPair<QString, QString>>{{"pin", typed.userName},
                                                  {"password", typed.password}}));
    }
}

// With no user name, the "id" item is still written, with an empty value.
TEST(WebPageUrl, AnEmptyUserNameLeavesTheAccountQueryValueEmpty) {
    EXPECT_EQ(WebPageUrl(Provider(), WebPage::Account, {}),
              QStringLiteral("http://portal.example.net/auth/ClientEdit.aspx?id="));
}

}  // namespace
