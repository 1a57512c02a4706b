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
    faceName_ = text();
    up_ = Face(faceName_, u'U');
    down_.reset();
    focused_.reset();
    disabled_.reset();
    if (up_.isNull()) {
        return false;
    }
    resize(up_.size());
    update();
    return true;
}

const QPixmap& CBitmapButton::LazyFace(std::optional<QPixmap>& face, QChar state) const {
    if (!face) {
        face = Face(faceName_, state);
    }
    return *face;
}

QPixmap CBitmapButton::CurrentFace() const {
    if (up_.isNull()) {
        return {};
    }
    if (isDown() && !LazyFace(down_, u'D').isNull()) {
        return *down_;
    }
    if (hasFocus() && !LazyFace(focused_, u'F').isNull()) {
        return *focused_;
    }
    if (!isEnabled() && !LazyFace(disabled_, u'X').isNull()) {
        return *disabled_;
    }
    return up_;
}

void CBitmapButton::paintEvent(QPaintEvent*) {
    const QPixmap face = CurrentFace();
    if (!face.isNull()) {
        QPainter(this).drawPixmap(0, 0, face);
    }
}
