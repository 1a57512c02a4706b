#include "ui/skinned_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "ui/skin/dialog_skin_layout.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/skinned_window.h"

SkinnedDialog::SkinnedDialog(SkinPicture skin, const QSize& skinSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      skin_([skin](PictureDensity density) { return LoadSkinPicture(skin, density); }),
      // The outline is cut in window pixels, from the standard picture, at every density.
      shape_(new SkinnedWindow(*this, skin_.ForRatio(1))) {
    setFixedSize(skinSize);
}

void SkinnedDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter(this).drawImage(0, 0, skin_.ForRatio(devicePixelRatioF()));
}

void SkinnedDialog::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    // Only presses that no control took arrive here: the window has no caption to drag by.
    if (event->button() == Qt::LeftButton) {
        shape_->StartBackgroundDrag(event->globalPosition().toPoint());
    }
}

QPushButton* SkinnedDialog::AddSkinButton(const SkinButtonPlace& place, const char* name) {
    const QString caption = QString::fromLatin1(place.caption);
    auto* button = new SkinButton(caption, place.face, this);
    button->setObjectName(QLatin1StringView(name));
    button->setProperty("caption", caption);
    button->setGeometry(place.rect);
    button->setAccessibleName(QString::fromUtf8(place.spokenName));
    button->setAccessibleDescription(QString::fromUtf8(place.description));
    button->AutoLoad();
    return button;
}
