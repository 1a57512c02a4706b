/*
 * A frameless dialog drawn from a skin picture, at the fixed size it is given. The picture is
 * painted over the dialog's own painting. A SkinnedWindow lets the window be dragged by its
 * background. Skin buttons are placed from their layout entries, each carrying its control id.
 */
#include "mainwindow/skinned_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "mainwindow/control_ids.h"
#include "skin/bitmap_button.h"
#include "skin/dialog_skin_layout.h"
#include "skin/skin_resources.h"
#include "skin/skinned_window.h"

CSkinnedDialog::CSkinnedDialog(SkinPicture skin, const QSize& skinSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      skin_(LoadSkinPicture(skin)),
      shape_(new SkinnedWindow(*this, skin_)) {
    setFixedSize(skinSize);
}

void CSkinnedDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter(this).drawImage(0, 0, skin_);
}

// Escape and close requests end the dialog with the cancel result instead of QDialog's Rejected.
void CSkinnedDialog::reject() {
    done(ctl::kResultCancel);
}

void CSkinnedDialog::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    // Only presses that no control took arrive here: the window has no caption to drag by.
    if (event->button() == Qt::LeftButton) {
        shape_->StartBackgroundDrag(event->globalPosition().toPoint());
    }
}

// The control id becomes the object name as decimal text: id 1005 gives "1005".
QPushButton* CSkinnedDialog::AddSkinButton(const SkinButtonPlace& place, int controlId) {
    const QString caption = QString::fromLatin1(place.caption);
    auto* button = new CBitmapButton(caption, place.face, this);
    button->setObjectName(QString::number(controlId));
    button->setProperty("caption", caption);
    button->setGeometry(place.rect);
    button->AutoLoad();
    return button;
}
