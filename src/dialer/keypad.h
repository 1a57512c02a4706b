#pragma once

#include <QChar>

#include "dialer/dialer_context.h"
#include "dialer/keypad_keys.h"

// The keypad, the keyboard's digits and Enter, Back and Clear: typing into the field that last
// had the focus before a call, sending DTMF during one, with a tone for every key.
class Keypad {
  public:
    explicit Keypad(DialerContext context);

    // A keypad button was pressed: `keyText` is "0".."9", "*" or "#".
    void PressButton(QChar keyText);
    // Appends one key to the focused field (or, during a call, to the number and the far end).
    void ApplyKey(QChar keyText);
    // A key press anywhere in the window, before the focused control sees it; true when the press
    // was Enter, which places or answers a call and goes no further.
    bool PressKeyboardKey(KeyboardKey key, bool onWindowItself);
    void Back();
    void ClearField();

  private:
    bool InCall() const;
    void SendAndPlay(const KeypadKey& key);

    DialerContext context_;
};
