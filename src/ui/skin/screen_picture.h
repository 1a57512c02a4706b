#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <optional>

#include "ui/skin/skin_resources.h"

// One picture of the skin for a control that draws it: handed out at the density of the screen
// it is drawn on, so the control stays sharp on a HiDPI screen and moves between screens of
// either kind. Each density is read the first time it is asked for: a window on an ordinary
// screen never holds the double-density drawing.
class ScreenPicture {
  public:
    using Reader = std::function<QImage(PictureDensity)>;

    // No picture: null at every density.
    ScreenPicture() = default;
    // Reads the standard picture at once, for its size.
    explicit ScreenPicture(Reader read);

    bool isNull() const { return standard_.isNull(); }
    // The size it covers, in window pixels.
    QSize size() const { return standard_.size(); }
    // The picture to draw on a device of this ratio.
    const QImage& ForRatio(qreal devicePixelRatio) const;

  private:
    Reader read_;
    QImage standard_;
    mutable std::optional<QImage> double_;
};
