/*
 * Turns keypad buttons, keyboard keys, Back and Clear into edits of the dialer's fields and into
 * DTMF tones. It reads the call phase and the focused field from the shared DialerState, edits
 * text through DialerView, sends DTMF through the engine client and plays tones through the sound
 * service. Enter is handed to the dialer, which either logs in or picks up.
 */
#include "dialer/keypad.h"

#include "dialer/dialer.h"
#include "dialer/keypad_keys.h"
#include "platform/sound/sound_player.h"
#include "platform/ui/message_boxes.h"

namespace {

// Typing stops only once a field already holds more than 127 characters, so a field of exactly 127
// still takes one more and can reach 128.
constexpr int kBoxMaxChars = 127;

}  // namespace

Keypad::Keypad(DialerContext context) : context_(context) {}

bool Keypad::InCall() const {
    return ConnectedOrCallingOut(context_.state.callPhase);
}

void Keypad::SendAndPlay(const KeypadKey& key) {
    // With no engine, only the tone is played.
    if (context_.state.rtcClient) {
        context_.state.rtcClient->SendDTMF(key.dtmf);
    }
    context_.services.sounds->Play(key.soundFile);
}

void Keypad::PressButton(QChar keyText) {
    const KeypadKey* key = KeypadKeyForText(keyText);
    if (!key) {
        return;
    }
    // In a connected call a button press plays no tone; the DTMF for it is sent by ApplyKey below.
    if (context_.state.callPhase != CallPhase::Connected) {
        SendAndPlay(*key);
    }
    ApplyKey(key->text);
    context_.view.FocusNumberAtEnd();
}

void Keypad::ApplyKey(QChar keyText) {
    DialerView& view = context_.view;
    // During a call the key is appended to the number, whatever field had the focus, and sent to
    // the far end as DTMF. Characters that are not keypad keys are ignored.
    if (InCall()) {
        if (const KeypadKey* key = KeypadKeyForText(keyText)) {
            view.SetNumber(view.Number() + keyText);
            if (context_.state.rtcClient) {
                context_.state.rtcClient->SendDTMF(key->dtmf);
            }
        }
        return;
    }
    const FocusedField field = context_.state.focusedField;
    const QString text = view.FieldText(field);
    if (text.size() > kBoxMaxChars) {
        context_.services.messages->ShowMessage(LimitMessageOfField(field),
                                                IMessageBoxes::Icon::None);
        return;
    }
    view.SetFieldText(field, text + keyText);
}

bool Keypad::PressKeyboardKey(KeyboardKey key, bool onWindowItself) {
    if (const KeypadKey* keypadKey = KeypadKeyForKeyboard(key)) {
        // A keyboard digit only moves the focus to the number and sends its tone. Returning false
        // lets the focused control type the character itself.
        context_.view.FocusNumber();
        SendAndPlay(*keypadKey);
        return false;
    }
    if (!IsEnterKey(key.position)) {
        return false;
    }
    // One press of Enter is one action: placing or answering a call, or, on the window itself
    // while logged out, registering.
    if (onWindowItself && !context_.state.isRegistered) {
        context_.dialer.logIn();
    } else {
        context_.dialer.pickup();
    }
    return true;
}

void Keypad::Back() {
    const FocusedField field = context_.state.focusedField;
    if (!BackServes(field)) {
        return;
    }
    DialerView& view = context_.view;
    QString text = view.FieldText(field);
    const int start = view.FieldCaret(field);
    // Deletes the character before the selection start or caret. At position 0 nothing is removed,
    // but the text is still written back.
    if (start > 0) {
        text.remove(start - 1, 1);
    }
    view.SetFieldText(field, text);
    // Only the number field is refocused, with its caret one place back: "1234" with the caret at
    // 2 becomes "134" with the caret at 1.
    if (field == FocusedField::Number) {
        view.FocusField(field);
        view.SetFieldCaret(field, start > 0 ? start - 1 : 0);
    }
}

void Keypad::ClearField() {
    const FocusedField field = context_.state.focusedField;
    // Clears even the account fields, which Back leaves alone.
    context_.view.SetFieldText(field, QString());
    context_.view.FocusField(field);
}
