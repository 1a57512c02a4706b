#pragma once

#include <QWidget>

// A skinned window's title area drawn turned over, every colour inverted, laid over whatever the
// window shows there: what flashing a window's caption does, for a window whose caption is part
// of its skin. Clicks go through it to the controls below.
class TitleFlash : public QWidget {
    Q_OBJECT
  public:
    // `area` is in the window's coordinates; only the area's top corners are rounded.
    TitleFlash(QWidget& window, const QRect& area, int cornerRadius);

    // Inverted when the title was plain, plain when it was inverted.
    void TurnOver();
    void ShowPlain();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int cornerRadius_;
};
