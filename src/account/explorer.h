#pragma once

#include <QWidget>
#include <memory>

class IBrowserFactory;
class IBrowserView;

// An embedded web browser. Where the build has no embeddable browser it stays a plain, empty
// area: IsEmbedded() tells the caller to use the system browser instead.
class CExplorer : public QWidget {
    Q_OBJECT
  public:
    // `browsers` may be null: nothing can be embedded then.
    CExplorer(IBrowserFactory* browsers, QWidget* parent);
    ~CExplorer() override;

    bool IsEmbedded() const { return view_ != nullptr; }
    void Navigate(const QString& url);
    void DisableScrollBars();

  private:
    std::unique_ptr<IBrowserView> view_;
};
