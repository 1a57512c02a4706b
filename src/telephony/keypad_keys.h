#pragma once

#include <QChar>
#include <QString>
#include <Qt>

#include "platform/rtc/rtc_types.h"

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

// The edit box the keypad types into for each value of the focus index; 0 for none.
int EditForFocusIndex(int focusedEdit);
// The focus index of an edit box; -1 for other controls.
int FocusIndexForEdit(int controlId);
// What is shown when the focused box already holds more than 127 characters.
QString LimitMessageForFocusIndex(int focusedEdit);
