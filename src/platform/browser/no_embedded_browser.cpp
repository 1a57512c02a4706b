// The build without an embeddable browser: nothing is embedded, and the window opens the pages
// that would have shown in one in the system browser instead.
#include "platform/browser/browser_view.h"

namespace {

class NoEmbeddedBrowserFactory : public IBrowserFactory {
  public:
    bool CanEmbed() const override { return false; }
    std::unique_ptr<IBrowserView> Create(QWidget*) override { return nullptr; }
};

}  // namespace

void PrepareEmbeddedBrowser() {}

std::unique_ptr<IBrowserFactory> MakeBrowserFactory() {
    return std::make_unique<NoEmbeddedBrowserFactory>();
}
