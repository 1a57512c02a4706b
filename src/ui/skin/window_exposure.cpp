/*
 * Blocks in a nested event loop until the platform window reports itself exposed or the timer runs
 * out, then repaints at once.
 */
#include "ui/skin/window_exposure.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Ends a wait when the watched window is exposed.
class ExposureWatch : public QObject {
  public:
    ExposureWatch(QWindow& window, QEventLoop& wait) : wait_(wait) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            wait_.quit();
        }
        // Returns false so the window still handles the expose itself.
        return false;
    }

  private:
    QEventLoop& wait_;
};

}  // namespace

void DrawShownWindowNow(QWidget& window, int boundMs) {
    QWindow* handle = window.windowHandle();
    if (!window.isVisible() || handle == nullptr) {
        return;
    }
    if (!handle->isExposed()) {
        QEventLoop wait;
        ExposureWatch watch(*handle, wait);
        // The watch and the timer quit the same loop, whichever comes first.
        QTimer::singleShot(boundMs, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Checked again because the wait may have ended on the timer.
    if (handle->isExposed()) {
        window.repaint();
    }
}
