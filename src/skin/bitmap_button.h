#pragma once

#include <QPixmap>
#include <QPushButton>
#include <optional>

// A button drawn only by its faces, the pictures named after its caption followed by "U" (up),
// "D" (pressed), "F" (focused) and "X" (disabled); names compare without regard to case. Until
// its faces are loaded, and for good when it has no up face, it draws nothing. It keeps its
// caption as its text, which is never drawn. The faces other than the up face are read the first
// time they are drawn: most buttons are never pressed or disabled in a session.
class CBitmapButton : public QPushButton {
    Q_OBJECT
  public:
    CBitmapButton(const QString& caption, QWidget* parent);

    // Loads the faces named after the caption and takes the size of the up face. Without an up
    // face the button keeps its size and stays without a face; false then.
    bool AutoLoad();

    bool HasFace() const { return !up_.isNull(); }
    // The face drawn in the button's present state; null when it has none.
    QPixmap CurrentFace() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // A face read on first use; null when the skin has none.
    const QPixmap& LazyFace(std::optional<QPixmap>& face, QChar state) const;

    QString faceName_;
    QPixmap up_;
    mutable std::optional<QPixmap> down_;
    mutable std::optional<QPixmap> focused_;
    mutable std::optional<QPixmap> disabled_;
};
