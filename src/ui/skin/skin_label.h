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

    // Shows `text`. A label read out by what it shows (see SetBlankName) tells a screen reader
    // of the change, as a change of its name.
    void ShowText(const QString& text);
    // Makes the label a line read out by what it shows, and `name` what it is called while it
    // shows nothing.
    void SetBlankName(const QString& name);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void UpdateSpokenName();

    QString blankName_;
};
