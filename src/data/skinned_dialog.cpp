#include "data/skinned_dialog.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include "mainwindow/control_ids.h"
#include "skin/dialog_skin_layout.h"

namespace {

QString PlainFace(const QString& caption) {
    return caption.startsWith(QStringLiteral("cmd"), Qt::CaseInsensitive) ? caption.mid(3)
                                                                          : caption;
}

}  // namespace

CSkinnedDialog::CSkinnedDialog(const QSize& skinSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setFixedSize(skinSize);
}

void CSkinnedDialog::reject() {
    done(ctl::kResultCancel);
}

void CSkinnedDialog::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    // Only presses that no control took arrive here: the window has no caption to drag by.
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
    }
}

QPushButton* CSkinnedDialog::AddSkinButton(const SkinButtonPlace& place, int controlId) {
    const QString caption = QString::fromLatin1(place.caption);
    auto* button = new QPushButton(PlainFace(caption), this);
    button->setObjectName(QString::number(controlId));
    button->setProperty("caption", caption);
    button->setGeometry(place.rect);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
