#pragma once

#include <QImage>
#include <QWidget>

#include "ui/skin/picture_names.h"
#include "ui/skin/screen_picture.h"
#include "ui/skin/slider_geometry.h"

// A slider drawn entirely from two pictures, a channel and a thumb, each see-through where it has
// its key colour (its top-left pixel), so the skin shows around them; both are drawn at the
// density of the slider's screen. It tells of every change
// the user makes: positionChanging while the thumb is dragged from pixel to pixel,
// positionChanged on every release of the left button and after every navigation key. Setting
// the position from code tells nothing. Both are emitted while the slider is still handling the
// mouse or key that caused them: a receiver that must act after it connects queued.
class SkinSlider : public QWidget {
    Q_OBJECT
  public:
    explicit SkinSlider(QWidget* parent);

    // The thumb's picture and size. A picture the skin does not have only takes the old one away.
    void LoadThumbPicture(SkinPicture picture);
    // The channel's picture; the control takes its size. A picture the skin does not have only
    // takes the old one away.
    void LoadChannelPicture(SkinPicture picture);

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

  signals:
    void positionChanging(int position);
    void positionChanged(int position);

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
    void TellScreenReaders();

    bool vertical_ = false;
    SliderRange range_{0, 100};
    int position_ = 0;
    int pageSize_ = 20;
    ScreenPicture channel_;
    ScreenPicture thumb_;
    QSize channelSize_;
    QSize thumbSize_;
    bool channelLoaded_ = false;
    bool thumbLoaded_ = false;
    bool buttonDown_ = false;
    int dragOffset_ = 0;
    bool drawFocusRectangle_ = true;
};
