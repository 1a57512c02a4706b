/*
 * Implements the recording platform fakes: each adds a tagged line to the shared journal and
 * returns a value the test set in a public field. The HTTP fake answers later through the
 * receiver's event loop and lets the caller cancel by destroying the request. FakePlatform builds
 * the fake engine on its own journal and wires every fake into PlatformServices by pointer, so the
 * returned services must not outlive the FakePlatform.
 */
#include "fakes/fake_services.h"

#include <QWidget>

void FakeMessageBoxes::ShowMessage(const QString& text, Icon icon) {
    // Only the Warning icon is tagged "warning:"; every other icon is tagged "box:".
    journal_.Add((icon == Icon::Warning ? QStringLiteral("warning:") : QStringLiteral("box:")) +
                 text);
}

void FakeMessageBoxes::ShowEngineError(const QString& text) {
    journal_.Add(QStringLiteral("rtcerror:") + text);
}

void FakeMessageBoxes::ShowNotice(const QString& text) {
    journal_.Add(QStringLiteral("notice:") + text);
}

int FakeDialogRunner::Run(QDialog& dialog) {
    // The dialog's Qt class name is both journaled and used to find its handler.
    const QString className = QString::fromLatin1(dialog.metaObject()->className());
    journal_.Add(QStringLiteral("dialog:") + className);
    const auto handler = handlers_.value(className);
    // With no handler, or an empty function left by On(), the dialog ends as kUnanswered.
    return handler ? handler(dialog) : kUnanswered;
}

bool FakeSettingsStore::SetValue(const QString& name, const QString& value) {
    // Recorded even when the store is not writable; then the value stays and false is returned.
    journal_.Add(QStringLiteral("setting:%1=%2").arg(name, value));
    if (writable) {
        values[name] = value;
    }
    return writable;
}

bool FakeUrlOpener::Open(const QString& url) {
    journal_.Add(QStringLiteral("url:") + url);
    return opens;
}

namespace {

class FakeBrowserView : public IBrowserView {
  public:
    FakeBrowserView(CallJournal& journal, QWidget* parent)
        : journal_(journal), widget_(new QWidget(parent)) {}
    QWidget* Widget() override { return widget_; }
    void Navigate(const QString& url) override { journal_.Add(QStringLiteral("browser:") + url); }
    void DisableScrollBars() override { journal_.Add(QStringLiteral("browser-noscroll")); }

  private:
    CallJournal& journal_;
    QWidget* widget_;  // owned by its parent
};

}  // namespace

// Returns null exactly when CanEmbed reports false, since both read `embeds`.
std::unique_ptr<IBrowserView> FakeBrowserFactory::Create(QWidget* parent) {
    return embeds ? std::make_unique<FakeBrowserView>(journal_, parent) : nullptr;
}

namespace {

class FakeHttpRequest : public HttpRequest {
  public:
    // The destructor flags the shared bool that the queued answer checks, so destroying the
    // request before the event loop runs cancels the callback.
    ~FakeHttpRequest() override { *abandoned = true; }
    std::shared_ptr<bool> abandoned = std::make_shared<bool>(false);
};

}  // namespace

std::unique_ptr<HttpRequest> FakeHttpClient::StartGet(const QString& url, qsizetype maxBytes,
                                                      QObject& receiver, Done done) {
    journal_.Add(QStringLiteral("http:") + url);
    HttpGetResult result = answer;
    // Truncates the body as a real read limit would; with maxBytes 8 the default answer becomes
    // "<credit>".
    result.body = result.body.left(maxBytes);
    auto request = std::make_unique<FakeHttpRequest>();
    // Queued, so `done` never runs inside StartGet; Qt also skips the call if the receiver is
    // destroyed first.
    QMetaObject::invokeMethod(
        &receiver,
        [abandoned = request->abandoned, done = std::move(done), result] {
            if (!*abandoned) {
                done(result);
            }
        },
        Qt::QueuedConnection);
    return request;
}

// `journal` is declared before `rtc`, so it is already constructed when the client takes a
// reference to it.
FakePlatform::FakePlatform() : rtc(std::make_shared<FakeRtcClient>(journal)) {
    provider.sipDomain = QStringLiteral("sip.example.net");
    provider.accountService = {QStringLiteral("http"), QStringLiteral("account.example.net"), {}};
    provider.homePage = {QStringLiteral("http"), QStringLiteral("www.example.net"), {}};
    provider.customerPortal = {QStringLiteral("http"), QStringLiteral("portal.example.net"), {}};
    provider.supportSite = {QStringLiteral("http"), QStringLiteral("support.example.net"), {}};
}

void FakeNetworkWatch::Report(NetworkChange change) {
    // Any change other than Lost makes the network reachable; the flag is set before the watcher
    // runs, so it sees the new value.
    reachable = change != NetworkChange::Lost;
    if (onChange_) {
        onChange_(change);
    }
}

PlatformServices FakePlatform::Services() {
    PlatformServices services;
    // Each call hands out the same shared engine; on failure the client pointer is left unset and
    // `createResult` is returned.
    services.createRtcClient = [this](std::shared_ptr<rtc::Client>* client) {
        // Added directly rather than through Record, which would prefix "rtc." a second time.
        journal.Add(QStringLiteral("rtc.create"));
        if (rtc::Succeeded(createResult)) {
            *client = rtc;
        }
        return createResult;
    };
    // Pointers to members of this FakePlatform, so later changes to a fake reach services already
    // handed out.
    services.messages = &messages;
    services.dialogs = &dialogs;
    services.settings = &settings;
    services.sounds = &sounds;
    services.urls = &urls;
    services.browsers = &browsers;
    services.http = &http;
    services.clock = &clock;
    services.network = &network;
    services.sleep = &sleep;
    services.callLinks = &callLinks;
    services.notifier = &notifier;
    // Copied at this call: later changes to `trayAvailable`, `files` or `provider` do not reach
    // services already returned.
    services.trayAvailable = trayAvailable;
    services.dataDirectory = files;
    services.provider = provider;
    return services;
}
