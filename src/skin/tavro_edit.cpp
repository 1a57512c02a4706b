#include "skin/tavro_edit.h"

CTavroEdit::CTavroEdit(QWidget* parent) : QLineEdit(parent) {}

void CTavroEdit::SetBkColor(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colour);
    setPalette(palette);
}

void CTavroEdit::SetTextColor(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, colour);
    setPalette(palette);
}

void CTavroEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}
