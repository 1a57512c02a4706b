#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

// An off-screen surface standing in for a widget's painter during one paint: the control is
// composed here in full and put on screen with one copy when the CMemDC goes away, so a moving
// part never flickers. It starts transparent, so what the parent shows under a widget that does
// not paint its own background stays visible wherever nothing is drawn.
class CMemDC {
  public:
    // Draws in `target`'s coordinates, within `rect`.
    CMemDC(QPainter& target, const QRect& rect);
    ~CMemDC();

    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    QPainter& Painter() { return painter_; }

  private:
    QPainter& target_;
    QRect rect_;
    QImage buffer_;
    QPainter painter_;
};
