/*
 * Checks how the dialer window opens web pages: buttons, links and option commands hand the
 * platform a URL built from the credentials held at that moment, the promotion banner is embedded
 * once the window shows, and the feedback form loads in its own dialog or falls back to the system
 * browser. The fake platform's journal records each step under a prefix such as url:, browser:,
 * dialog: or warning:, and tests clear or filter it to compare exactly what one action caused.
 */
#include <QTest>

#include "support/dialer_window_fixture.h"
#include "ui/browser_dialog.h"
#include "ui/feedback_dialog.h"

namespace {

const QString kFeedbackUrl = QStringLiteral("http://support.example.net/support/feedbackmail.html");
const QString kBannerUrl = QStringLiteral("http://account.example.net/promo/dialer_offer.swf");

class WebPagesTest : public DialerWindowFixture {
  protected:
    void ClickLink(int labelId) {
        auto* label = Window().Control(labelId);
        // A failed ASSERT here only returns from this helper; the test itself goes on.
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::LeftButton);
    }
};

// The pages open with the credentials of the moment of the click, also before registering.
TEST_F(WebPagesTest, EachPageOpensInTheBrowserWithTheCredentialsOfTheMoment) {
    StartedWindow();
    const struct {
        const char* userName;
        const char* password;
        std::function<void()> open;
        const char* url;
    } cases[] = {
        {"alice", "pw", [this] { Click(ctl::kRatesButton); },
         "http://www.example.net/international_tariff.asp"},
        {"alice", "pw", [this] { Click(ctl::kRechargeButton); },
         "http://portal.example.net/auth/topup.aspx"},
        {"alice", "pw", [this] { ClickLink(ctl::kHomePageLink); }, "http://www.example.net"},
        {"alice", "pw", [this] { ClickLink(ctl::kHelpFileLink); },
         "http://support.example.net/sip-softphone-user_guide.pdf"},
        {"", "", [this] { Click(ctl::kAccountPageButton); },
         "http://portal.example.net/auth/ClientEdit.aspx?id="},
        {"a&b c", "", [this] { Click(ctl::kAccountPageButton); },
         "http://portal.example.net/auth/ClientEdit.aspx?id=a%26b%20c"},
        {"bob", "x&password=y#z", [this] { window->runOptionCommand(ctl::kMenuCallHistory); },
         "http://account.example.net/customer/"
         "GetCallHistory.aspx?pin=bob&password=x%26password%3Dy%23z"},
        {"carol=1", "new pass", [this] { window->runOptionCommand(ctl::kMenuCallHistory); },
         "http://account.example.net/customer/"
         "GetCallHistory.aspx?pin=carol%3D1&password=new%20pass"},
    };
    // Each case clears the journal and sets credentials just before acting; empty credentials
    // leave a bare id=, and reserved characters are percent-encoded, so a password of
    // x&password=y#z cannot add a parameter of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        platform.journal.Clear();
        TheDialer().credentials() = {.userName = QString::fromUtf8(c.userName),
                                     .password = QString::fromUtf8(c.password)};
        c.open();
        EXPECT_EQ(platform.journal.Matching("url:"),
                  QStringList{"url:" + QString::fromLatin1(c.url)});
        EXPECT_TRUE(platform.journal.Matching("box:").isEmpty());
        EXPECT_TRUE(platform.journal.Matching("warning:").isEmpty());
    }
    // None of these pages needs registering first.
    EXPECT_FALSE(TheDialer().registered());
}

TEST_F(WebPagesTest, APageNoBrowserCouldOpenIsReportedWithoutItsAddress) {
    // With opening refused, the one warning must not carry the password that the call history
    // address holds.
    platform.urls.opens = false;
    StartedWindow();
    TheDialer().credentials().password = "secret";
    window->runOptionCommand(ctl::kMenuCallHistory);
    const QStringList warnings = platform.journal.Matching("warning:");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_FALSE(warnings.front().contains("secret"));
}

// The banner is set up first; its browser is made, and the page loaded, once the window shows.
TEST_F(WebPagesTest, TheBannerLoadsThePromotionOnceWithoutScrollBarsBeforeTheEngineStarts) {
    bool bannerBeforeEngine = false;
    PlatformServices services = platform.Services();
    // Wraps the engine factory to note whether the banner's browser already exists when the engine
    // client is made; the original factory is captured by value and still called.
    services.createRtcClient = [&, create = services.createRtcClient](auto* client) {
        bannerBeforeEngine =
            window && window->Control(ctl::kPromotionBrowser)->findChild<BrowserDialog*>();
        return create(client);
    };
    // Built here rather than through the fixture so the wrapped services are used.
    window = std::make_unique<DialerWindow>(services);
    window->show();
    window->initialise();
    EXPECT_TRUE(bannerBeforeEngine);
    // The banner's browser entries arrive asynchronously, so the test waits for both before
    // comparing them.
    ASSERT_TRUE(WaitFor([&] { return platform.journal.Matching("browser").size() >= 2; }));
    EXPECT_EQ(platform.journal.Matching("browser"),
              (QStringList{"browser:" + kBannerUrl, "browser-noscroll"}));
    const auto* banner = window->Control(ctl::kPromotionBrowser)->findChild<BrowserDialog*>();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->IsEmbedded());
    // Embedded, the banner fills its host, which sits at (45, 440).
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 204, 60));
    EXPECT_EQ(window->Control(ctl::kPromotionBrowser)->geometry(), QRect(45, 440, 204, 60));
    EXPECT_TRUE(banner->isVisible());
}

TEST_F(WebPagesTest, TheFeedbackFormLoadsEachTimeItsDialogIsShownAndHidden) {
    QString caption;
    QString browserName;
    // Stands in for running the dialog: it shows it, waits for the form to load, hides it and
    // reports Rejected.
    platform.dialogs.On("FeedbackDialog") = [&](QDialog& dialog) {
        caption = dialog.windowTitle();
        browserName = static_cast<FeedbackDialog&>(dialog).Browser()->objectName();
        dialog.show();
        // The form's browser is made once the dialog is on screen.
        WaitFor([&] { return platform.journal.Contains("browser:" + kFeedbackUrl); });
        dialog.hide();
        return QDialog::Rejected;
    };
    StartedWindow();
    // The banner's entries are awaited and cleared first so the journal holds only what the
    // feedback click causes: one dialog and two loads, one when shown and one when hidden.
    ASSERT_TRUE(WaitFor([&] { return platform.journal.Contains("browser-noscroll"); }));
    platform.journal.Clear();
    Click(ctl::kFeedbackButton);
    EXPECT_EQ(platform.journal.Entries(),
              (QStringList{"dialog:FeedbackDialog", "browser:" + kFeedbackUrl,
                           "browser:" + kFeedbackUrl}));
    EXPECT_EQ(caption, QStringLiteral("NorvexaSoftphone Feedback Form"));
    EXPECT_EQ(browserName, QStringLiteral("feedbackBrowser"));
}

TEST_F(WebPagesTest, WithoutAnEmbeddableBrowserTheBannerStaysPlainAndFeedbackUsesTheSystemBrowser) {
    // Without embedding, the feedback page goes to the system browser with no dialog, and the
    // banner is still made but not embedded.
    platform.browsers.embeds = false;
    StartedWindow();
    Click(ctl::kFeedbackButton);
    EXPECT_TRUE(platform.journal.Matching("browser").isEmpty());
    EXPECT_TRUE(platform.journal.Matching("dialog:FeedbackDialog").isEmpty());
    EXPECT_EQ(platform.journal.Matching("url:"), QStringList{"url:" + kFeedbackUrl});
    const auto* banner = window->Control(ctl::kPromotionBrowser)->findChild<BrowserDialog*>();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->IsEmbedded());
}

}  // namespace
