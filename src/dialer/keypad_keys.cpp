/*
 * Maps keypad characters and keyboard keys to the twelve telephone keys, each with its DTMF value
 * and tone file. It also supplies the field-length messages and the Back rule the keypad uses.
 * Every key lookup ends in KeypadKeyForText, which scans one static table, so any returned pointer
 * stays valid for the life of the program.
 */
#include "dialer/keypad_keys.h"

#include <array>

namespace {

const std::array<KeypadKey, 12>& Keys() {
    // Built once on first use; every pointer handed out points into this table.
    static const std::array<KeypadKey, 12> keys = {{
        {QLatin1Char('0'), rtc::Dtmf::Zero, QStringLiteral("Dtmf-0.wav")},
        {QLatin1Char('1'), rtc::Dtmf::One, QStringLiteral("Dtmf-1.wav")},
        {QLatin1Char('2'), rtc::Dtmf::Two, QStringLiteral("Dtmf-2.wav")},
        {QLatin1Char('3'), rtc::Dtmf::Three, QStringLiteral("Dtmf-3.wav")},
        {QLatin1Char('4'), rtc::Dtmf::Four, QStringLiteral("Dtmf-4.wav")},
        {QLatin1Char('5'), rtc::Dtmf::Five, QStringLiteral("Dtmf-5.wav")},
        {QLatin1Char('6'), rtc::Dtmf::Six, QStringLiteral("Dtmf-6.wav")},
        {QLatin1Char('7'), rtc::Dtmf::Seven, QStringLiteral("Dtmf-7.wav")},
        {QLatin1Char('8'), rtc::Dtmf::Eight, QStringLiteral("Dtmf-8.wav")},
        {QLatin1Char('9'), rtc::Dtmf::Nine, QStringLiteral("Dtmf-9.wav")},
        {QLatin1Char('*'), rtc::Dtmf::Star, QStringLiteral("Dtmf-star.wav")},
        {QLatin1Char('#'), rtc::Dtmf::Pound, QStringLiteral("Dtmf-pound.wav")},
    }};
    return keys;
}

// The digit keys lie in runs of ten positions, 0 to 9.
bool InTenFrom(KeyPosition position, KeyPosition zero) {
    // This relies on MainRow0..MainRow9 and Keypad0..Keypad9 being consecutive in KeyPosition;
    // reordering the enum would break the digit mapping. For example, Keypad3 minus Keypad0 is 3.
    const int digit = static_cast<int>(position) - static_cast<int>(zero);
    return digit >= 0 && digit <= 9;
}

const KeypadKey* DigitKeyAt(KeyPosition position, KeyPosition zero) {
    const int digit = static_cast<int>(position) - static_cast<int>(zero);
    // The offset becomes the digit character, so 7 gives '7', which is then looked up in the
    // table.
    return KeypadKeyForText(QLatin1Char(static_cast<char>('0' + digit)));
}

}  // namespace

const KeypadKey* KeypadKeyForText(QChar text) {
    for (const KeypadKey& key : Keys()) {
        if (key.text == text) {
            return &key;
        }
    }
    return nullptr;
}

const KeypadKey* KeypadKeyForKeyboard(KeyboardKey key) {
    const KeyPosition position = key.position;
    // Main-row digits count whatever modifiers are held, because no modifier is looked at here.
    if (InTenFrom(position, KeyPosition::MainRow0)) {
        return DigitKeyAt(position, KeyPosition::MainRow0);
    }
    if (InTenFrom(position, KeyPosition::Keypad0)) {
        // While the keypad types digits, its keys are digits. Otherwise only keypad 1 maps to a
        // key, and the other nine give nullptr.
        if (key.keypadTypesDigits) {
            return DigitKeyAt(position, KeyPosition::Keypad0);
        }
        // Moving the caret, the keypad's 1 is an End key.
        return position == KeyPosition::Keypad1 ? KeypadKeyForText(QLatin1Char('#')) : nullptr;
    }
    switch (position) {
        case KeyPosition::KeypadMultiply:
        // Both keys send star.
        case KeyPosition::Print:
            return KeypadKeyForText(QLatin1Char('*'));
        case KeyPosition::End:
            return KeypadKeyForText(QLatin1Char('#'));
        default:
            return nullptr;
    }
}

bool IsEnterKey(KeyPosition position) {
    return position == KeyPosition::Return || position == KeyPosition::KeypadEnter;
}

QString LimitMessageOfField(FocusedField field) {
    switch (field) {
        case FocusedField::SipDomain:
            return QStringLiteral("Sip IP too long.");
        case FocusedField::Password:
            return QStringLiteral("Password too long.");
        case FocusedField::UserName:
            return QStringLiteral("Account ID too long.");
        case FocusedField::Number:
            return QStringLiteral("Calling Number too long.");
        case FocusedField::AccountNumber:
            return QStringLiteral("AccNumber ID too long.");
        case FocusedField::AccountPassword:
            return QStringLiteral("AccPassword ID too long.");
    }
    // Reached only with a value outside the enum, which gives an empty message.
    return {};
}

bool BackServes(FocusedField field) {
    // Only the two account fields are excluded; ClearField does not consult this rule.
    return field != FocusedField::AccountNumber && field != FocusedField::AccountPassword;
}
