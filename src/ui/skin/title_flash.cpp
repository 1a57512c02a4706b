#include "ui/skin/title_flash.h"

#include <QPainter>
#include <QPainterPath>

TitleFlash::TitleFlash(QWidget& window, const QRect& area, int cornerRadius)
    : QWidget(&window), cornerRadius_(cornerRadius) {
    setObjectName(QStringLiteral("titleFlash"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(area);
    hide();
}

void TitleFlash::TurnOver() {
    if (isHidden()) {
        // Over every control, those made after it too.
        raise();
        show();
    } else {
        hide();
    }
}

void TitleFlash::ShowPlain() {
    hide();
}

void TitleFlash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // White less what lies below is its inverse.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    // Rounded at the top only: the rounding below falls outside the widget.
    QPainterPath title;
    title.addRoundedRect(QRectF(rect().adjusted(0, 0, 0, cornerRadius_)), cornerRadius_,
                         cornerRadius_);
    painter.fillPath(title, Qt::white);
}
