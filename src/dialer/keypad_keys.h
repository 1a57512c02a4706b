#pragma once

#include <QChar>
#include <QString>
#include <Qt>

#include "dialer/focused_field.h"
#include "platform/rtc/rtc_types.h"

// One key of the telephone keypad: the character it types, the DTMF value it sends and the tone
// it plays.
struct KeypadKey {
    QChar text;
    rtc::Dtmf dtmf;
    QString soundFile;
};

// The key that types `text` ("0".."9", "*", "#"), or nullptr.
const KeypadKey* KeypadKeyForText(QChar text);
// The key a keyboard press stands for: main-row and keypad digits (Shift+3 and Shift+8 count as
// 3 and 8), the keypad's multiply and Print as star, End as pound; nullptr for any other key.
const KeypadKey* KeypadKeyForKeyboard(int qtKey, Qt::KeyboardModifiers modifiers);

// What is shown when the field's box already holds more than 127 characters.
QString LimitMessageOfField(FocusedField field);
// Back deletes in every field but the account's.
bool BackServes(FocusedField field);
