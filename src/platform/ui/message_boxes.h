#pragma once

#include <QString>

class QWidget;

// The window the dialer's boxes belong to: the active one, else the modal dialog on top, else the
// dialer's shown main window; none when nothing is shown.
QWidget* BoxOwner();

// The dialer's modal message boxes.
class IMessageBoxes {
  public:
    enum class Icon { None, Warning };

    virtual ~IMessageBoxes() = default;
    // The application's standard box: caption "NorvexaSoftphone", one OK button.
    virtual void ShowMessage(const QString& text, Icon icon = Icon::None) = 0;
    // The engine's error box: caption "VIVEd Error", one OK button, no owner window.
    virtual void ShowEngineError(const QString& text) = 0;
    // A box with the standard caption that does not wait to be closed: the window goes on
    // working beside it (a call can still be hung up).
    virtual void ShowNotice(const QString& text) = 0;
};

class QtMessageBoxes : public IMessageBoxes {
  public:
    void ShowMessage(const QString& text, Icon icon) override;
    void ShowEngineError(const QString& text) override;
    void ShowNotice(const QString& text) override;
};
