#pragma once

#include <QDialog>
#include <QSize>

class QPushButton;
struct SkinButtonPlace;

// A borderless dialog of the skin's size, moved by a press on its bare background. Escape and
// closing the window end it with 2; its own buttons end it with 1.
class CSkinnedDialog : public QDialog {
    Q_OBJECT
  public:
    CSkinnedDialog(const QSize& skinSize, QWidget* parent);

  public slots:
    void reject() override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;

    // A push button at its place on the skin, named by its control id. Until the artwork gives
    // it its faces it shows its caption without "cmd". It takes no keyboard focus, so Enter and
    // Space stay with the dialog's fields.
    QPushButton* AddSkinButton(const SkinButtonPlace& place, int controlId);
};
