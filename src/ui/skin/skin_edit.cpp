/*
 * A line edit whose background and text colours are set through its palette, and which emits
 * focusEntered after each focus-in.
 */
#include "ui/skin/skin_edit.h"

SkinEdit::SkinEdit(QWidget* parent) : QLineEdit(parent) {}

void SkinEdit::SetBkColor(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colour);
    setPalette(palette);
}

void SkinEdit::SetTextColor(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, colour);
    setPalette(palette);
}

void SkinEdit::focusInEvent(QFocusEvent* event) {
    // The base class runs first, so the box already has the focus when the signal is sent.
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}
