#pragma once

#include <QWidget>
#include <optional>

#include "ui/skin/picture_names.h"
#include "ui/skin/screen_picture.h"

// A picture of the skin under the controls, drawn at the density of its screen from its top-left
// corner. It lets every click through to the window.
class SkinPictureView : public QWidget {
    Q_OBJECT
  public:
    // Without a picture it draws nothing.
    SkinPictureView(std::optional<SkinPicture> picture, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ScreenPicture picture_;
};
