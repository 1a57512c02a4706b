#pragma once

#include <QChar>
#include <QString>

#include "dialer/focused_field.h"
#include "platform/rtc/rtc_types.h"

// One key of the telephone keypad: the character it types, the DTMF value it sends and the tone
// it plays.
struct KeypadKey {
    QChar text;
    rtc::Dtmf dtmf;
    QString soundFile;
};

// Where a key sits on the keyboard, whatever the layout prints on it: the keys the dialer
// answers to, and Other for the rest.
enum class KeyPosition {
    Other,
    MainRow0,
    MainRow1,
    MainRow2,
    MainRow3,
    MainRow4,
    MainRow5,
    MainRow6,
    MainRow7,
    MainRow8,
    MainRow9,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadMultiply,
    KeypadEnter,
    Return,
    End,
    Print,
};

// A key press as the dialer reads it: the key's place, and whether the keypad types digits just
// now (NumLock on and not turned over by Shift); otherwise its keys move the caret.
struct KeyboardKey {
    KeyPosition position = KeyPosition::Other;
    bool keypadTypesDigits = false;
};

// The key that types `text` ("0".."9", "*", "#"), or nullptr.
const KeypadKey* KeypadKeyForText(QChar text);
// The key a keyboard press stands for: the digits of the main row with any modifier (so Shift+3
// and Shift+8 are 3 and 8 on every layout), the keypad's digits while it types them, its
// multiply and Print as star, End (the keypad's 1 while it moves the caret too) as pound; nullptr
// for any other key.
const KeypadKey* KeypadKeyForKeyboard(KeyboardKey key);
// Return on the main block or Enter on the keypad.
bool IsEnterKey(KeyPosition position);

// What is shown when the field's box already holds more than 127 characters.
QString LimitMessageOfField(FocusedField field);
// Back deletes in every field but the account's.
bool BackServes(FocusedField field);
