/*
 * Keeps the position and range in the widget and leaves all pixel arithmetic to slider_geometry.
 * Axis() describes the travel from the loaded picture sizes, ThumbPixel maps the position to the
 * thumb's centre, and DragTo maps a pointer pixel back. A press sets a grip offset, moves drag the
 * thumb, and the release emits positionChanged; keys go through PositionForKey and SetPos. Each
 * position change made here repaints and sends a value-change event to screen readers, whose view
 * of the control comes from the factory installed in the constructor.
 */
#include "ui/skin/skin_slider.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>
#include <optional>

#include "ui/skin/key_colour.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/skin_slider_accessible.h"

namespace {

// Maps Qt key codes to the toolkit-free SliderKey; any other key gives nullopt, so keyPressEvent
// hands it on to QWidget.
std::optional<SliderKey> NavigationKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_PageUp:
            return SliderKey::PageUp;
        case Qt::Key_PageDown:
            return SliderKey::PageDown;
        case Qt::Key_Home:
            return SliderKey::Home;
        case Qt::Key_End:
            return SliderKey::End;
        case Qt::Key_Left:
        case Qt::Key_Up:
            return SliderKey::Back;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return SliderKey::Forward;
        default:
            return std::nullopt;
    }
}

// A slider picture, see-through where it has its key colour, at any density.
ScreenPicture SliderPicture(SkinPicture picture) {
    // The key colour is cleared in each density's own picture, because the double picture is
    // loaded from a file of its own.
    return ScreenPicture([picture](PictureDensity density) {
        return WithKeyColourTransparent(LoadSkinPicture(picture, density));
    });
}

}  // namespace

SkinSlider::SkinSlider(QWidget* parent) : QWidget(parent) {
    // A function-local static runs its initializer only once, so only the first slider made
    // registers the factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&SkinSliderAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The parent's skin is painted under the control; the control draws only its pictures.
    setAttribute(Qt::WA_NoSystemBackground);
    // StrongFocus lets both Tab and a click give focus, which the navigation keys and the focus
    // rectangle depend on.
    setFocusPolicy(Qt::StrongFocus);
}

void SkinSlider::LoadThumbPicture(SkinPicture picture) {
    thumb_ = SliderPicture(picture);
    // A null picture returns before the size and the loaded flag are set, so Axis() keeps the
    // previous thumb length.
    if (thumb_.isNull()) {
        return;
    }
    thumbSize_ = thumb_.size();
    thumbLoaded_ = true;
}

void SkinSlider::LoadChannelPicture(SkinPicture picture) {
    channel_ = SliderPicture(picture);
    if (channel_.isNull()) {
        return;
    }
    channelSize_ = channel_.size();
    // The control takes the channel's size so that Axis() and mouse coordinates measure the same
    // length.
    resize(channelSize_);
    channelLoaded_ = true;
}

void SkinSlider::SetRange(int minimum, int maximum) {
    range_ = {minimum, maximum};
    update();
}

void SkinSlider::SetPos(int position) {
    position_ = ClampPosition(range_, position);
    update();
    // Screen readers are told even when the clamped value equals the old one; no signal goes out
    // from here.
    TellScreenReaders();
}

void SkinSlider::TellScreenReaders() {
    QAccessibleValueChangeEvent change(this, position_);
    QAccessible::updateAccessibility(&change);
}

void SkinSlider::SetVertical(bool vertical) {
    vertical_ = vertical;
    update();
}

void SkinSlider::ShowFocusRectangle(bool show) {
    drawFocusRectangle_ = show;
    update();
}

SliderAxis SkinSlider::Axis() const {
    // Without a channel the control's own size is the channel's.
    const QSize channel = channelLoaded_ ? channelSize_ : size();
    // Both margins are zero, so the travel is the channel length less the thumb length: an
    // 84-pixel channel with a 5-pixel thumb travels 79 pixels.
    return vertical_ ? SliderAxis{channel.height(), thumbSize_.height(), 0, 0}
                     : SliderAxis{channel.width(), thumbSize_.width(), 0, 0};
}

int SkinSlider::AlongAxis(const QPoint& point) const {
    return vertical_ ? point.y() : point.x();
}

int SkinSlider::ThumbPixel() const {
    return PositionToPixel(Axis(), range_, position_);
}

QPoint SkinSlider::ThumbTopLeft() const {
    const int pixel = ThumbPixel();
    // The thumb is centred on ThumbPixel along the axis and set at 0 across it, so its edge lines
    // up with the channel's.
    return vertical_ ? QPoint(0, pixel - thumbSize_.height() / 2)
                     : QPoint(pixel - thumbSize_.width() / 2, 0);
}

void SkinSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (channelLoaded_) {
        painter.drawImage(0, 0, channel_.ForRatio(ratio));
    }
    // A disabled slider shows only its channel.
    if (thumbLoaded_ && isEnabled()) {
        painter.drawImage(ThumbTopLeft(), thumb_.ForRatio(ratio));
    }
    if (drawFocusRectangle_ && hasFocus() && isEnabled()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        // Shrunk by one pixel on the right and bottom so the 1-pixel dotted outline stays inside
        // the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void SkinSlider::mousePressEvent(QMouseEvent* event) {
    // An ignored press goes on to the parent widget.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    buttonDown_ = true;
    const int pressed = AlongAxis(event->position().toPoint());
    const int thumb = ThumbPixel();
    // A press on the thumb keeps its grip; a press beside it brings the thumb's centre there.
    const int halfThumb = vertical_ ? thumbSize_.height() / 2 : thumbSize_.width() / 2;
    // With a 5-pixel thumb centred at 40, a press at 41 is within half a thumb (2), so the offset
    // is 1 and DragTo leaves the thumb where it is; a press at 60 gives offset 0 and centres the
    // thumb at 60.
    dragOffset_ = std::abs(pressed - thumb) > halfThumb ? 0 : pressed - thumb;
    DragTo(pressed);
    update();
}

void SkinSlider::mouseMoveEvent(QMouseEvent* event) {
    // buttonDown_ stays set from a left press until a left release, so moves with no press do
    // nothing.
    if (buttonDown_ && isEnabled()) {
        DragTo(AlongAxis(event->position().toPoint()));
    }
}

void SkinSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    buttonDown_ = false;
    update();
    // Emitted on every left release, even when the press did not move the thumb.
    emit positionChanged(position_);
}

void SkinSlider::DragTo(int pixel) {
    // The pointer less the grip offset is the wanted centre, kept between 2 and 82 for an 84-pixel
    // channel and a 5-pixel thumb.
    const int centre = ClampDragPixel(Axis(), vertical_, pixel - dragOffset_);
    if (centre == ThumbPixel()) {
        return;
    }
    // Told at every new pixel, even where the pixel maps to the position already held.
    position_ = ClampPosition(range_, PixelToPosition(Axis(), range_, centre));
    // The position is clamped because a centre can map past the range: centre 82 with range 0 to
    // 100 gives 80/79 of 100, truncated to 101 and stored as 100.
    update();
    TellScreenReaders();
    // Only drags emit positionChanging; the final value reaches listeners through positionChanged
    // on release.
    emit positionChanging(position_);
}

void SkinSlider::keyPressEvent(QKeyEvent* event) {
    const std::optional<SliderKey> key = NavigationKey(event->key());
    if (!key) {
        // QWidget's handler ignores the key, so it can go on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // PositionForKey does not clamp; SetPos does, so PageUp at position 5 with a page of 20 lands
    // on the minimum, 0.
    SetPos(PositionForKey(*key, position_, range_, pageSize_));
    emit positionChanged(position_);
}

void SkinSlider::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repainted on both focus changes because paintEvent draws the focus rectangle only while
    // hasFocus() is true.
    update();
}

void SkinSlider::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
