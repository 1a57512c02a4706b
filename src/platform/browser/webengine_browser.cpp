// The embedded browser on Qt WebEngine; built only when the build has it.
#include <QCoreApplication>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/browser/browser_view.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The browser engine will not run its sandbox for the root user, and pages from the network
// should not run unsandboxed with root's rights: such a user gets the system browser instead.
bool MayEmbed() {
#ifdef Q_OS_UNIX
    return ::geteuid() != 0;
#else
    return true;
#endif
}

class WebEngineBrowserView : public IBrowserView {
  public:
    explicit WebEngineBrowserView(QWidget* parent) : view_(new QWebEngineView(parent)) {}

    QWidget* Widget() override { return view_; }

    void Navigate(const QString& url) override { view_->load(QUrl(url)); }

    void DisableScrollBars() override {
        view_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    }

  private:
    QWebEngineView* view_;  // owned by its parent widget
};

class WebEngineBrowserFactory : public IBrowserFactory {
  public:
    bool CanEmbed() const override { return mayEmbed_; }
    std::unique_ptr<IBrowserView> Create(QWidget* parent) override {
        return mayEmbed_ ? std::make_unique<WebEngineBrowserView>(parent) : nullptr;
    }

  private:
    const bool mayEmbed_ = MayEmbed();
};

}  // namespace

void PrepareEmbeddedBrowser() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

std::unique_ptr<IBrowserFactory> MakeBrowserFactory() {
    return std::make_unique<WebEngineBrowserFactory>();
}
