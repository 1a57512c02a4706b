#pragma once

#include <QDateTime>
#include <QDialog>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "fakes/call_journal.h"
#include "fakes/fake_rtc_client.h"
#include "platform/browser/browser_view.h"
#include "platform/clock.h"
#include "platform/desktop/call_notifier.h"
#include "platform/http/http_client.h"
#include "platform/network/network_watch.h"
#include "platform/platform_services.h"
#include "platform/settings/settings_store.h"
#include "platform/shell/call_link_inbox.h"
#include "platform/shell/url_opener.h"
#include "platform/sound/sound_player.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/message_boxes.h"

// Fakes of the platform services. Each writes what it was asked to the shared journal:
// "box:<text>", "warning:<text>", "rtcerror:<text>", "notice:<text>", "dialog:<class>",
// "sound:<file>", "sound-stop", "sound-stop:<file>", "url:<address>", "http:<address>",
// "setting:<name>=<value>", "browser:<address>", "browser-noscroll", "notify:<caller>",
// "notify-close".

class FakeMessageBoxes : public IMessageBoxes {
  public:
    explicit FakeMessageBoxes(CallJournal& journal) : journal_(journal) {}
    void ShowMessage(const QString& text, Icon icon) override;
    void ShowEngineError(const QString& text) override;
    void ShowNotice(const QString& text) override;

  private:
    CallJournal& journal_;
};

class FakeDialogRunner : public IDialogRunner {
  public:
    explicit FakeDialogRunner(CallJournal& journal) : journal_(journal) {}
    // Answers a dialog by its class name; the handler may fill the dialog in before it ends.
    // A dialog without a handler is left unanswered: it ends with kUnanswered, neither accepted
    // nor rejected, as a dialog the user has not closed yet.
    static constexpr int kUnanswered = -1;
    std::function<int(QDialog&)>& On(const QString& className) { return handlers_[className]; }
    int Run(QDialog& dialog) override;

  private:
    CallJournal& journal_;
    QMap<QString, std::function<int(QDialog&)>> handlers_;
};

class FakeSettingsStore : public ISettingsStore {
  public:
    explicit FakeSettingsStore(CallJournal& journal) : journal_(journal) {}
    QString Value(const QString& name) const override { return values.value(name); }
    bool SetValue(const QString& name, const QString& value) override;
    QMap<QString, QString> values;
    bool writable = true;

  private:
    CallJournal& journal_;
};

class FakeSoundPlayer : public ISoundPlayer {
  public:
    explicit FakeSoundPlayer(CallJournal& journal) : journal_(journal) {}
    void Play(const QString& fileName) override {
        journal_.Add(QStringLiteral("sound:") + fileName);
    }
    void Stop() override { journal_.Add(QStringLiteral("sound-stop")); }
    void StopIfPlaying(const QString& fileName) override {
        journal_.Add(QStringLiteral("sound-stop:") + fileName);
    }

  private:
    CallJournal& journal_;
};

class FakeUrlOpener : public IUrlOpener {
  public:
    explicit FakeUrlOpener(CallJournal& journal) : journal_(journal) {}
    bool Open(const QString& url) override;
    bool opens = true;  // false: as if no browser could be started

  private:
    CallJournal& journal_;
};

// Embedded browsers that load nothing: each view records what it is asked to show.
class FakeBrowserFactory : public IBrowserFactory {
  public:
    explicit FakeBrowserFactory(CallJournal& journal) : journal_(journal) {}
    bool CanEmbed() const override { return embeds; }
    std::unique_ptr<IBrowserView> Create(QWidget* parent) override;
    bool embeds = true;  // false: a build without an embeddable browser

  private:
    CallJournal& journal_;
};

// Writes down each GET as it starts and answers it at the next turn of the receiver's event loop.
class FakeHttpClient : public IHttpClient {
  public:
    explicit FakeHttpClient(CallJournal& journal) : journal_(journal) {}
    std::unique_ptr<HttpRequest> StartGet(const QString& url, qsizetype maxBytes, QObject& receiver,
                                          Done done) override;
    HttpGetResult answer{HttpGetResult::Outcome::Response,
                         QByteArray("<credit>12.50</credit><currency>USD</currency>")};

  private:
    CallJournal& journal_;
};

class FakeClock : public IClock {
  public:
    QDateTime Now() const override { return now; }
    QDateTime now = QDateTime(QDate(2009, 4, 3), QTime(9, 5, 7));
};

// A network the test takes away, brings back and moves to other addresses.
class FakeNetworkWatch : public INetworkWatch {
  public:
    bool Reachable() const override { return reachable; }
    void Watch(std::function<void(NetworkChange)> onChange) override {
        onChange_ = std::move(onChange);
    }
    // Reports the change to the watcher, as the real watch would.
    void Report(NetworkChange change);
    bool Watched() const { return static_cast<bool>(onChange_); }
    bool reachable = true;

  private:
    std::function<void(NetworkChange)> onChange_;
};

class FakeSleepWatch : public ISleepWatch {
  public:
    void Watch(std::function<void()> onResume) override { onResume_ = std::move(onResume); }
    void ReportResume() {
        if (onResume_) {
            onResume_();
        }
    }
    bool Watched() const { return static_cast<bool>(onResume_); }

  private:
    std::function<void()> onResume_;
};

// Links a later start of the dialer hands over, when the test says so.
class FakeCallLinkInbox : public ICallLinkInbox {
  public:
    void Watch(std::function<void(const QString&)> onLink) override { onLink_ = std::move(onLink); }
    void HandOver(const QString& link) {
        if (onLink_) {
            onLink_(link);
        }
    }
    bool Watched() const { return static_cast<bool>(onLink_); }

  private:
    std::function<void(const QString&)> onLink_;
};

// A desktop notification server the test answers for the user.
class FakeCallNotifier : public ICallNotifier {
  public:
    explicit FakeCallNotifier(CallJournal& journal) : journal_(journal) {}
    void ShowIncomingCall(const QString& caller) override {
        journal_.Add(QStringLiteral("notify:") + caller);
    }
    void Close() override { journal_.Add(QStringLiteral("notify-close")); }
    void Watch(std::function<void(CallNotificationChoice)> onChoice) override {
        onChoice_ = std::move(onChoice);
    }
    bool Watched() const { return static_cast<bool>(onChoice_); }
    // The user clicks one of the notification's buttons.
    void Choose(CallNotificationChoice choice) {
        if (onChoice_) {
            onChoice_(choice);
        }
    }

  private:
    CallJournal& journal_;
    std::function<void(CallNotificationChoice)> onChoice_;
};

// A complete set of fake services around a fake engine, with a temporary data directory.
class FakePlatform {
  public:
    FakePlatform();

    PlatformServices Services();

    CallJournal journal;
    std::shared_ptr<FakeRtcClient> rtc;
    rtc::HResult createResult = rtc::kOk;
    FakeMessageBoxes messages{journal};
    FakeDialogRunner dialogs{journal};
    FakeSettingsStore settings{journal};
    FakeSoundPlayer sounds{journal};
    FakeUrlOpener urls{journal};
    FakeBrowserFactory browsers{journal};
    FakeHttpClient http{journal};
    FakeClock clock;
    FakeNetworkWatch network;
    FakeSleepWatch sleep;
    FakeCallLinkInbox callLinks;
    FakeCallNotifier notifier{journal};
    bool trayAvailable = false;
    QTemporaryDir dataDirectory;
    // Where the dialer's files go: the temporary folder, unless a test keeps them in memory.
    DataDirectory files{dataDirectory.path()};
    ProviderConfig provider;
};
