/*
 * Builds frameless dialogs painted with a skin bitmap and fitted with image buttons. The
 * constructor loads the bitmap and fixes the window size, and paintEvent draws the bitmap over the
 * default background. AddSkinButton places each button at its spot on the skin and gives it up and
 * down faces from bitmaps named after its caption. Cancelling ends the dialog with
 * ctl::kResultCancel, and a left press on bare background starts a system move.
 */
#include "data/skinned_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "mainwindow/control_ids.h"
#include "skin/dialog_skin_layout.h"
#include "skin/skin_resources.h"

namespace {

QString PlainFace(const QString& caption) {
    // The prefix is matched case-insensitively: "cmdOK" and "CMDOK" both become "OK", and a
    // caption without the prefix is kept whole.
    return caption.startsWith(QStringLiteral("cmd"), Qt::CaseInsensitive) ? caption.mid(3)
                                                                          : caption;
}

// Shows the up face, and the pressed face while the button is held down.
void GiveFaces(QPushButton* button, const QPixmap& up, const QPixmap& down) {
    // The caption moves to the accessible name before the text is cleared, so the icon-only button
    // keeps a name.
    button->setAccessibleName(button->text());
    button->setText({});
    button->setIcon(up);
    button->setIconSize(up.size());
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    // The lambdas hold their own copies of the pixmaps, so the faces outlive AddSkinButton's
    // locals.
    QObject::connect(button, &QPushButton::pressed, button,
                     [button, down] { button->setIcon(down); });
    QObject::connect(button, &QPushButton::released, button, [button, up] { button->setIcon(up); });
}

}  // namespace

CSkinnedDialog::CSkinnedDialog(int skinId, const QSize& skinSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), skin_(LoadSkinBitmap(skinId)) {
    setFixedSize(skinSize);
}

void CSkinnedDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter(this).drawImage(0, 0, skin_);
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
    // Faces come from bitmaps named by the caption plus U or D. With no up face the button keeps
    // its text face; with no down face, the up face serves for both.
    const QPixmap up = QPixmap::fromImage(LoadNamedBitmap(caption + QLatin1Char('U')));
    const QPixmap down = QPixmap::fromImage(LoadNamedBitmap(caption + QLatin1Char('D')));
    if (!up.isNull()) {
        GiveFaces(button, up, down.isNull() ? up : down);
    }
    return button;
}
