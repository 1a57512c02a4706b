#pragma once

#include <QEvent>
#include <QImage>
#include <QWidget>

#include "skin/slider_geometry.h"

// A slider drawn entirely from two pictures, a channel and a thumb, each see-through where it has
// its key colour (its top-left pixel), so the skin shows around them. It tells its parent of
// every change with a posted SliderPositionMessage: "changing" while the thumb is dragged from
// pixel to pixel, "changed" on every release of the left button and after every navigation key.
// Setting the position from code posts nothing.
class CBitmapSlider : public QWidget {
    Q_OBJECT
  public:
    CBitmapSlider(int controlId, QWidget* parent);

    int ControlId() const { return controlId_; }

    // The thumb's picture and size. A picture that cannot be loaded only takes the old one away.
    void LoadThumbBitmap(int bitmapId);
    // The channel's picture; the control takes its size. A picture that cannot be loaded only
    // takes the old one away.
    void LoadChannelBitmap(int bitmapId);

    // Stores the range as given (the position is not clamped to it) and repaints.
    void SetRange(int minimum, int maximum);
    // Stores the position clamped to the range and repaints.
    void SetPos(int position);
    int GetPos() const { return position_; }
    int GetRangeMin() const { return range_.minimum; }
    int GetRangeMax() const { return range_.maximum; }

    void SetVertical(bool vertical);
    bool IsVertical() const { return vertical_; }
    void SetPageSize(int pageSize) { pageSize_ = pageSize; }
    void ShowFocusRectangle(bool show);

    // Where the thumb's top-left corner is drawn for the current position.
    QPoint ThumbTopLeft() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    SliderAxis Axis() const;
    int AlongAxis(const QPoint& point) const;
    int ThumbPixel() const;
    void DragTo(int pixel);
    void Post(QEvent::Type type) const;

    const int controlId_;
    bool vertical_ = false;
    SliderRange range_{0, 100};
    int position_ = 0;
    int pageSize_ = 20;
    QImage channel_;
    QImage thumb_;
    QSize channelSize_;
    QSize thumbSize_;
    bool channelLoaded_ = false;
    bool thumbLoaded_ = false;
    bool buttonDown_ = false;
    int dragOffset_ = 0;
    bool drawFocusRectangle_ = true;
};
