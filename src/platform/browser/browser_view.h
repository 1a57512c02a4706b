#pragma once

#include <QString>
#include <memory>

class QWidget;

// A web page shown inside one of the dialer's windows.
class IBrowserView {
  public:
    virtual ~IBrowserView() = default;
    // The widget that shows the page; it belongs to the parent the view was created for.
    virtual QWidget* Widget() = 0;
    // Loads and shows the page at `url`; the outcome shows in the view itself.
    virtual void Navigate(const QString& url) = 0;
    // The page shows no scroll bars in either direction.
    virtual void DisableScrollBars() = 0;
};

// Makes embedded browser views, where the build has an embeddable browser.
class IBrowserFactory {
  public:
    virtual ~IBrowserFactory() = default;
    virtual bool CanEmbed() const = 0;
    // A view inside `parent`; nullptr when the build cannot embed a browser.
    virtual std::unique_ptr<IBrowserView> Create(QWidget* parent) = 0;
};

// Readies the embedded browser; call once before the application object is created (the browser
// shares the windows' drawing contexts, which must be asked for that early).
void PrepareEmbeddedBrowser();

// The embedded browser this build offers: Qt WebEngine from its module, loaded when the first view
// is created, where the module is found and the user may embed pages; otherwise one that embeds
// nothing (the pages then open in the system browser).
std::unique_ptr<IBrowserFactory> MakeBrowserFactory();
