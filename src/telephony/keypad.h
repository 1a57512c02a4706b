#pragma once

#include <QChar>
#include <Qt>
#include <functional>

#include "telephony/dialer_context.h"

// The keypad, the keyboard's digits and Enter, Back and Clear: typing into the box that last had
// the focus before a call, sending DTMF during one, with a tone for every key.
class Keypad {
  public:
    Keypad(DialerContext context, std::function<void()> pickup, std::function<void()> registerUser);

    // A keypad button was pressed.
    void OnKeypadButton(int controlId);
    // Appends one key to the focused box (or, during a call, to the number box and the far end).
    void ApplyKey(QChar keyText);
    // An edit box gained the focus.
    void OnFieldFocus(int controlId);
    // A key press anywhere in the window, before the focused control sees it; true when the press
    // was Enter, which places or answers a call and goes no further.
    bool OnDialerKey(int qtKey, Qt::KeyboardModifiers modifiers, bool onWindowItself);
    void OnBack();
    void OnClearField();

  private:
    bool InCall() const;
    void SendAndPlay(const struct KeypadKey& key);

    DialerContext context_;
    std::function<void()> pickup_;
    std::function<void()> register_;
};
