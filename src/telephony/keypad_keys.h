#pragma once

#include <QChar>
#include <QString>
#include <Qt>

#include <optional>

#include "platform/rtc/rtc_types.h"
#include "telephony/focused_field.h"

// One key of the telephone keypad: its button, the character it types, the DTMF value it sends
// and the tone it plays.
struct KeypadKey {
    int controlId;
    QChar text;
    rtc::Dtmf dtmf;
    QString soundFile;
};

// The key of a keypad button, or nullptr.
const KeypadKey* KeypadKeyForButton(int controlId);
// The key that types `text` ("0".."9", "*", "#"), or nullptr.
const KeypadKey* KeypadKeyForText(QChar text);
// The key a keyboard press stands for: main-row and keypad digits (Shift+3 and Shift+8 count as
// 3 and 8), the keypad's multiply and Print as star, End as pound; nullptr for any other key.
const KeypadKey* KeypadKeyForKeyboard(int qtKey, Qt::KeyboardModifiers modifiers);

// The edit box of a field.
int EditOfField(FocusedField field);
// The field an edit box is; nothing for other controls.
std::optional<FocusedField> FieldOfEdit(int controlId);
// What is shown when the field's box already holds more than 127 characters.
QString LimitMessageOfField(FocusedField field);
// Back deletes in every field but the account's.
bool BackServes(FocusedField field);
