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
    return ConnectedOrCallingOut(context_.state.callPhase);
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
    if (context_.state.callPhase != CallPhase::Connected) {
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
    const FocusedField field = context_.state.focusedField;
    const int box = EditOfField(field);
    const QString text = view.Text(box);
    if (text.size() > kBoxMaxChars) {
        context_.services.messages->ShowMessage(LimitMessageOfField(field),
                                                IMessageBoxes::Icon::None);
        return;
    }
    view.SetText(box, text + keyText);
}

void Keypad::OnFieldFocus(int controlId) {
    if (const std::optional<FocusedField> field = FieldOfEdit(controlId)) {
        context_.state.focusedField = *field;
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
    const FocusedField field = context_.state.focusedField;
    if (!BackServes(field)) {
        return;
    }
    IDialerView& view = context_.view;
    const int box = EditOfField(field);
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
    const int box = EditOfField(context_.state.focusedField);
    context_.view.SetText(box, QString());
    context_.view.SetFocus(box);
}
