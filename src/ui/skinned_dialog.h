#pragma once

#include <QDialog>
#include <QSize>

#include "ui/skin/picture_names.h"
#include "ui/skin/screen_picture.h"

class QPushButton;
class SkinnedWindow;
struct SkinButtonPlace;

// A borderless dialog drawn by its skin picture and cut to its outline, opened centred at the
// skin's size, moved by a press on its bare background. Escape and closing the window reject it;
// its own buttons accept it.
class SkinnedDialog : public QDialog {
    Q_OBJECT
  public:
    SkinnedDialog(SkinPicture skin, const QSize& skinSize, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    // A bitmap button at its place on the skin, with the object name given, wearing the place's
    // faces. It takes no keyboard focus, so Enter and Space stay with the
    // dialog's fields.
    QPushButton* AddSkinButton(const SkinButtonPlace& place, const char* name);

  private:
    ScreenPicture skin_;
    SkinnedWindow* shape_;  // a child of the dialog
};
