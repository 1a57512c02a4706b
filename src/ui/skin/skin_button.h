#pragma once

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <optional>

#include "ui/skin/picture_names.h"
#include "ui/skin/screen_picture.h"

// A button drawn only by its faces: the up face, and the pressed face while it is held down
// where the skin has one. Until its faces are loaded, and for good when it has none, it draws
// nothing. It keeps its caption as its text, which is never drawn. The pressed face is read the
// first time it is drawn: most buttons are never pressed in a session. Faces are drawn at the
// density of the button's screen. Tab reaches it and Space presses it; a click does not take the
// focus.
class SkinButton : public QPushButton {
    Q_OBJECT
  public:
    // A button without a face (nullopt) stays without one.
    SkinButton(const QString& caption, std::optional<ButtonFace> face, QWidget* parent);

    // Loads the up face and takes its size. Without an up face the button keeps its size and
    // stays without a face; false then.
    bool AutoLoad();

    bool HasFace() const { return !up_.isNull(); }
    // The face drawn in the button's present state on its screen; null when it has none.
    QPixmap CurrentFace() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    const QImage& CurrentFaceImage() const;
    ScreenPicture FacePicture(FaceState state) const;

    const std::optional<ButtonFace> face_;
    ScreenPicture up_;
    mutable std::optional<ScreenPicture> down_;  // read on first use; null when the skin has none
    bool focusFromTab_ = false;
};
