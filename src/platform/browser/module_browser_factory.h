#pragma once

#include <QString>
#include <memory>

#include "platform/browser/browser_view.h"

// Embeds the browser of the module at `modulePath`, which is loaded only when the first view is
// created: whether it can embed is answered without loading it. A module that cannot be loaded
// embeds nothing, then and from then on; so does an application that was not readied with
// PrepareEmbeddedBrowser().
class ModuleBrowserFactory : public IBrowserFactory {
  public:
    // `modulePath` empty: there is no module. `userMayEmbed` false: the user must not run pages
    // embedded (see UserMayEmbedPages()).
    ModuleBrowserFactory(QString modulePath, bool userMayEmbed);
    ~ModuleBrowserFactory() override;

    bool CanEmbed() const override;
    std::unique_ptr<IBrowserView> Create(QWidget* parent) override;

  private:
    bool LoadModule();

    const QString modulePath_;
    const bool userMayEmbed_;
    bool loadFailed_ = false;
    std::unique_ptr<IBrowserFactory> loaded_;
};

// The browser engine will not run its sandbox for the root user, and pages from the network
// should not run unsandboxed with root's rights: such a user gets the system browser instead.
bool UserMayEmbedPages();
