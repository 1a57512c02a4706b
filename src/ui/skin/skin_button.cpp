#include "ui/skin/skin_button.h"

#include <QPainter>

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
    setFocusPolicy(Qt::NoFocus);
}

bool SkinButton::AutoLoad() {
    up_ = face_ ? QPixmap::fromImage(LoadButtonFace(*face_, FaceState::Up)) : QPixmap();
    down_.reset();
    if (up_.isNull()) {
        return false;
    }
    resize(up_.size());
    update();
    return true;
}

QPixmap SkinButton::CurrentFace() const {
    if (up_.isNull()) {
        return {};
    }
    if (isDown()) {
        if (!down_) {
            down_ = QPixmap::fromImage(LoadButtonFace(*face_, FaceState::Down));
        }
        if (!down_->isNull()) {
            return *down_;
        }
    }
    return up_;
}

void SkinButton::paintEvent(QPaintEvent*) {
    const QPixmap face = CurrentFace();
    if (!face.isNull()) {
        QPainter(this).drawPixmap(0, 0, face);
    }
}
