#include "skin/bitmap_button.h"

#include <QPainter>

#include "skin/skin_resources.h"

namespace {

// What a screen reader says for the button: its caption without the "cmd" of the templates.
QString SpokenName(const QString& caption) {
    return caption.startsWith(QStringLiteral("cmd"), Qt::CaseInsensitive) ? caption.mid(3)
                                                                          : caption;
}

QPixmap Face(const QString& caption, QChar state) {
    return QPixmap::fromImage(LoadNamedBitmap(caption + state));
}

}  // namespace

CBitmapButton::CBitmapButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    // Its faces cover it whole; the skin around it is the parent's.
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(SpokenName(caption));
    setAutoDefault(false);
    setFocusPolicy(Qt::NoFocus);
}

bool CBitmapButton::AutoLoad() {
    const QString caption = text();
    up_ = Face(caption, u'U');
    down_ = Face(caption, u'D');
    focused_ = Face(caption, u'F');
    disabled_ = Face(caption, u'X');
    if (up_.isNull()) {
        return false;
    }
    resize(up_.size());
    update();
    return true;
}

QPixmap CBitmapButton::CurrentFace() const {
    if (up_.isNull()) {
        return {};
    }
    if (isDown() && !down_.isNull()) {
        return down_;
    }
    if (hasFocus() && !focused_.isNull()) {
        return focused_;
    }
    if (!isEnabled() && !disabled_.isNull()) {
        return disabled_;
    }
    return up_;
}

void CBitmapButton::paintEvent(QPaintEvent*) {
    const QPixmap face = CurrentFace();
    if (!face.isNull()) {
        QPainter(this).drawPixmap(0, 0, face);
    }
}
