// The embedded browser on Qt WebEngine, built as a module of its own that the dialer loads when
// it first shows a page embedded (see module_browser_factory.h).
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/browser/browser_module.h"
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

// Whether the user may embed pages at all is the loader's decision, made before loading.
class WebEngineBrowserFactory : public IBrowserFactory {
  public:
    bool CanEmbed() const override { return true; }
    std::unique_ptr<IBrowserView> Create(QWidget* parent) override {
        return std::make_unique<WebEngineBrowserView>(parent);
    }
};

// The browser draws its pages through Qt Quick, on GL when the windows share a GL context. The
// dialer usually runs without GL (its launcher leaves out Qt's GL integration on X11), and then
// Qt Quick draws in software, as the page's engine does.
void DrawInSoftwareWithoutGl() {
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (shared != nullptr && shared->isValid()) {
        return;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.append(" --disable-gpu").trimmed());
    }
}

}  // namespace

extern "C" Q_DECL_EXPORT IBrowserFactory* norvexa_new_browser_factory() {
    DrawInSoftwareWithoutGl();
    return new WebEngineBrowserFactory;
}

static_assert(std::is_same_v<decltype(&norvexa_new_browser_factory), NewBrowserFactoryFunction>);
