#pragma once

#include <QLineEdit>

// An edit box on the skin with its own background and text colours.
class SkinEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit SkinEdit(QWidget* parent);

    void SetBkColor(const QColor& colour);
    void SetTextColor(const QColor& colour);

  signals:
    void focusEntered();

  protected:
    void focusInEvent(QFocusEvent* event) override;
};
