#include "ui/skin/skin_button.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPen>

#include "ui/skin/skin_resources.h"

namespace {

// What a screen reader says for the button: its caption without the "cmd" of the templates.
QString SpokenName(const QString& caption) {
    return caption.startsWith(QStringLiteral("cmd"), Qt::CaseInsensitive) ? caption.mid(3)
                                                                          : caption;
}

}  // namespace

SkinButton::SkinButton(const QString& caption, std::optional<ButtonFace> face, QWidget* parent)
    : QPushButton(caption, parent), face_(face) {
    // Its faces cover it whole; the skin around it is the parent's.
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(SpokenName(caption));
    setAutoDefault(false);
    // Tab reaches it and Space presses it; a click leaves the focus where it was, in the box
    // being typed in.
    setFocusPolicy(Qt::TabFocus);
}

ScreenPicture SkinButton::FacePicture(FaceState state) const {
    return ScreenPicture([face = *face_, state](PictureDensity density) {
        return LoadButtonFace(face, state, density);
    });
}

bool SkinButton::AutoLoad() {
    up_ = face_ ? FacePicture(FaceState::Up) : ScreenPicture();
    down_.reset();
    if (up_.isNull()) {
        return false;
    }
    resize(up_.size());
    update();
    return true;
}

const QImage& SkinButton::CurrentFaceImage() const {
    const qreal ratio = devicePixelRatioF();
    if (!up_.isNull() && isDown()) {
        if (!down_) {
            down_ = FacePicture(FaceState::Down);
        }
        if (!down_->isNull()) {
            return down_->ForRatio(ratio);
        }
    }
    return up_.ForRatio(ratio);
}

QPixmap SkinButton::CurrentFace() const {
    return QPixmap::fromImage(CurrentFaceImage());
}

void SkinButton::paintEvent(QPaintEvent*) {
    const QImage& face = CurrentFaceImage();
    if (face.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, face);
    // The faces have no focused look: a dotted frame shows where Tab has got to. Focus the
    // dialer gives a button (log off, once logged in) leaves the face as it is.
    if (hasFocus() && focusFromTab_) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void SkinButton::focusInEvent(QFocusEvent* event) {
    focusFromTab_ =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QPushButton::focusInEvent(event);
}

void SkinButton::focusOutEvent(QFocusEvent* event) {
    focusFromTab_ = false;
    QPushButton::focusOutEvent(event);
}
