#include "ui/skin/skinned_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "ui/skin/skin_region.h"

SkinnedWindow::SkinnedWindow(QWidget& window, QImage skin)
    : QObject(&window), window_(window), skin_(std::move(skin)) {
    // A compositor that draws windows from their pixels alone (weston, for one, with the windows
    // of XWayland) ignores the outline: what lies outside it is then left see-through as well.
    window_.setAttribute(Qt::WA_TranslucentBackground);
    window_.installEventFilter(this);
}

void SkinnedWindow::ApplySkinShape() {
    if (shapeBuilt_) {
        window_.setMask(shape_);
        return;
    }
    BuildShape();
}

void SkinnedWindow::BuildShape() {
    skinSize_ = skin_.size();
    shape_ = SkinRegion(skin_);
    skin_ = QImage();
    // Set before the window is sized: sizing it sends a size event of its own, which must only
    // put the outline back.
    shapeBuilt_ = true;
    window_.setMask(shape_);
    window_.setFixedSize(skinSize_);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window_.move(area.topLeft() + CentredTopLeft(area.size(), skinSize_));
    }
}

void SkinnedWindow::StartBackgroundDrag(const QPoint& globalPressPoint) {
    QWindow* handle = window_.windowHandle();
    if (handle && handle->startSystemMove()) {
        return;
    }
    grip_ = globalPressPoint - window_.pos();
}

bool SkinnedWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::Resize) {
            ApplySkinShape();
        } else if (event->type() == QEvent::WindowActivate) {
            BringBlockingBoxForward();
        } else if (grip_) {
            return FollowPointer(event);
        }
    }
    return QObject::eventFilter(watched, event);
}

void SkinnedWindow::BringBlockingBoxForward() {
    // A window manager may put the skin above a box that was shown while the skin was still on
    // its way to the screen (weston does, with XWayland); the box must not stay hidden under it.
    QWidget* box = QApplication::activeModalWidget();
    if (box && box != &window_ && box->isVisible()) {
        box->activateWindow();
    }
}

bool SkinnedWindow::FollowPointer(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (move->buttons() & Qt::LeftButton) {
                window_.move(move->globalPosition().toPoint() - *grip_);
                return true;
            }
            grip_.reset();
            return false;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            grip_.reset();
            return false;
        default:
            return false;
    }
}
