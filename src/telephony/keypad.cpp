#include "telephony/keypad.h"

#include "mainwindow/control_ids.h"
#include "platform/sound/sound_player.h"
#include "platform/ui/message_boxes.h"
#include "telephony/keypad_keys.h"

namespace {

constexpr int kBoxMaxChars = 127;

}  // namespace

Keypad::Keypad(DialerContext context, std::function<void()> pickup,
               std::function<void()> registerUser)
    : context_(context), pickup_(std::move(pickup)), register_(std::move(registerUser)) {}

bool Keypad::InCall() const {
    return context_.state.callConnected || context_.state.outgoingInProgress;
}

void Keypad::SendAndPlay(const KeypadKey& key) {
    if (context_.state.rtcClient) {
        context_.state.rtcClient->SendDTMF(key.dtmf);
    }
    context_.services.sounds->Play(key.soundFile);
}

void Keypad::OnKeypadButton(int controlId) {
    const KeypadKey* key = KeypadKeyForButton(controlId);
    if (!key) {
        return;
    }
    if (!context_.state.callConnected) {
        SendAndPlay(*key);
    }
    ApplyKey(key->text);
    context_.view.SetFocus(ctl::kNumberEdit);
    context_.view.PlaceCaretAtEnd(ctl::kNumberEdit);
}

void Keypad::ApplyKey(QChar keyText) {
    IDialerView& view = context_.view;
    if (InCall()) {
        if (const KeypadKey* key = KeypadKeyForText(keyText)) {
            view.SetText(ctl::kNumberEdit, view.Text(ctl::kNumberEdit) + keyText);
            if (context_.state.rtcClient) {
                context_.state.rtcClient->SendDTMF(key->dtmf);
            }
        }
        return;
    }
    const int box = EditForFocusIndex(context_.state.focusedEdit);
    if (box == 0) {
        return;
    }
    const QString text = view.Text(box);
    if (text.size() > kBoxMaxChars) {
        context_.services.messages->ShowMessage(
            LimitMessageForFocusIndex(context_.state.focusedEdit), IMessageBoxes::Icon::None);
        return;
    }
    view.SetText(box, text + keyText);
}

void Keypad::OnFieldFocus(int controlId) {
    const int index = FocusIndexForEdit(controlId);
    if (index >= 0) {
        context_.state.focusedEdit = index;
    }
}

bool Keypad::OnDialerKey(int qtKey, Qt::KeyboardModifiers modifiers, bool onWindowItself) {
    if (const KeypadKey* key = KeypadKeyForKeyboard(qtKey, modifiers)) {
        context_.view.SetFocus(ctl::kNumberEdit);
        SendAndPlay(*key);
        return false;
    }
    if (qtKey != Qt::Key_Return && qtKey != Qt::Key_Enter) {
        return false;
    }
    // One press of Enter is one action: placing or answering a call, or, on the window itself
    // while logged out, registering.
    if (onWindowItself && !context_.state.isRegistered) {
        register_();
    } else {
        pickup_();
    }
    return true;
}

void Keypad::OnBack() {
    const int focused = context_.state.focusedEdit;
    if (focused != 0 && focused != 2 && focused != 3 && focused != 4) {
        return;
    }
    IDialerView& view = context_.view;
    const int box = EditForFocusIndex(focused);
    QString text = view.Text(box);
    const int start = view.SelectionStart(box);
    if (start > 0) {
        text.remove(start - 1, 1);
    }
    view.SetText(box, text);
    if (box == ctl::kNumberEdit) {
        view.SetFocus(box);
        view.SetCaretPosition(box, start > 0 ? start - 1 : 0);
    }
}

void Keypad::OnClearField() {
    const int box = EditForFocusIndex(context_.state.focusedEdit);
    if (box == 0) {
        return;
    }
    context_.view.SetText(box, QString());
    context_.view.SetFocus(box);
}
