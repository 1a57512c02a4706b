#include "ui/skin/skin_label.h"

#include <QMouseEvent>

SkinLabel::SkinLabel(const QString& text, bool notify, QWidget* parent) : QLabel(text, parent) {
    // The labels show what others sent (the caller's number, the account service's balance):
    // as the characters it is, never as markup that would draw images or reshape the window.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
}

void SkinLabel::SetTextColor(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

void SkinLabel::ShowText(const QString& text) {
    setText(text);
    UpdateSpokenName();
}

void SkinLabel::SetBlankName(const QString& name) {
    blankName_ = name;
    UpdateSpokenName();
}

void SkinLabel::UpdateSpokenName() {
    if (blankName_.isEmpty()) {
        return;
    }
    // The name, not the label's own text, is what screen readers hear of a change; Qt tells
    // them of a new name.
    const QString shown = text().simplified();
    const QString name = shown.isEmpty() ? blankName_ : shown;
    if (name != accessibleName()) {
        setAccessibleName(name);
    }
}

void SkinLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}
