#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class IBrowserFactory;
class IBrowserView;
class QWindow;

// An embedded web browser. Where the build has no embeddable browser it stays a plain, empty
// area: IsEmbedded() tells the caller to use the system browser instead.
// Starting a browser engine is slow, so the browser itself is only made once the area has been
// shown and its window is on screen; what it was asked to show until then it shows at that time.
class BrowserDialog : public QWidget {
    Q_OBJECT
  public:
    // `browsers` may be null: nothing can be embedded then. It must outlive the explorer.
    BrowserDialog(IBrowserFactory* browsers, QWidget* parent);
    ~BrowserDialog() override;

    // True while the pages show here, or will once the browser is made.
    bool IsEmbedded() const;
    void Navigate(const QString& url);
    void DisableScrollBars();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateViewOnceOnScreen();
    void CreateView();

    IBrowserFactory* browsers_;
    std::unique_ptr<IBrowserView> view_;
    bool creationFailed_ = false;
    bool creationQueued_ = false;
    QPointer<QWindow> watchedWindow_;  // the window whose first exposure is awaited
    QString url_;                      // the page asked for before the browser was made
    bool scrollBarsDisabled_ = false;
};
