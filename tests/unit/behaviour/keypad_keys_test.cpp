#include <gtest/gtest.h>

#include "dialer/keypad_keys.h"
#include "support/qt_printers.h"

namespace {

QString TextOf(const KeypadKey* key) {
    return key ? QString(key->text) : QStringLiteral("none");
}

TEST(KeyboardKeys, TheKeysPlaceAndTheKeypadsNumLockChooseTheTone) {
    using enum KeyPosition;
    const struct {
        KeyPosition position;
        bool keypadTypesDigits;
        QString tone;
    } cases[] = {
        {MainRow1, false, "1"},
        {MainRow0, false, "0"},
        // Whatever NumLock says, the main row types its digits.
        {MainRow8, true, "8"},
        {Keypad0, true, "0"},
        {Keypad9, true, "9"},
        // With NumLock off (or Shift turning it over) the keypad moves the caret: no digits,
        // but its 1 is an End key.
        {Keypad5, false, "none"},
        {Keypad0, false, "none"},
        {Keypad1, false, "#"},
        {KeypadMultiply, false, "*"},
        {KeypadMultiply, true, "*"},
        {Print, false, "*"},
        {End, false, "#"},
        {Return, false, "none"},
        {KeypadEnter, true, "none"},
        {Other, true, "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(KeypadKeyForKeyboard({c.position, c.keypadTypesDigits})), c.tone)
            << static_cast<int>(c.position) << " digits " << c.keypadTypesDigits;
    }
}

}  // namespace
