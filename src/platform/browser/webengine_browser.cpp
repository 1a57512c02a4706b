// The embedded browser on Qt WebEngine; built only when the build has it.
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/browser/browser_view.h"

namespace {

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
    bool CanEmbed() const override { return true; }
    std::unique_ptr<IBrowserView> Create(QWidget* parent) override {
        return std::make_unique<WebEngineBrowserView>(parent);
    }
};

}  // namespace

std::unique_ptr<IBrowserFactory> MakeBrowserFactory() {
    return std::make_unique<WebEngineBrowserFactory>();
}
