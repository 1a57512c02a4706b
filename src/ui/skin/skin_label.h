#pragma once

#include <QLabel>

// A label that floats on the skin: transparent background, its own text colour. A label without
// the notify style lets mouse presses through to the window beneath, so the skin can be dragged
// over it.
class SkinLabel : public QLabel {
    Q_OBJECT
  public:
    SkinLabel(const QString& text, bool notify, QWidget* parent);

    void SetTextColor(const QColor& colour);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};
