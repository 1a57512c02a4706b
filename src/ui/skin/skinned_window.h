#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <optional>

class QWidget;

// The outline and the background drag of a borderless window drawn by a skin picture. Made a
// child of its window, it follows the window's size events: the first cuts the outline from the
// skin, sizes the window to the picture and centres it on the primary screen; every later one
// only puts the same outline back, so the window is never re-centred or resized again.
class SkinnedWindow : public QObject {
    Q_OBJECT
  public:
    // The skin is the window's picture as already read: the outline is cut from it, so it is
    // never read a second time.
    SkinnedWindow(QWidget& window, QImage skin);

    void ApplySkinShape();

    // A left press on the window's bare background (a press no control took): the window system
    // moves the window with the pointer as if its caption had been grabbed. Where the window
    // system cannot (no window manager, or none that moves windows for us), the window follows
    // the pointer itself until the button is released.
    void StartBackgroundDrag(const QPoint& globalPressPoint);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildShape();
    bool FollowPointer(QEvent* event);
    // When the window comes to the front while a modal box waits, the box comes before it.
    void BringBlockingBoxForward();

    QWidget& window_;
    QImage skin_;  // held until the outline is cut from it
    QSize skinSize_;
    QRegion shape_;
    bool shapeBuilt_ = false;
    // The press point relative to the window's top-left while the window follows the pointer.
    std::optional<QPoint> grip_;
};
