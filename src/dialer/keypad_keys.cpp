#include "dialer/keypad_keys.h"

#include <array>

namespace {

const std::array<KeypadKey, 12>& Keys() {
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

}  // namespace

const KeypadKey* KeypadKeyForText(QChar text) {
    for (const KeypadKey& key : Keys()) {
        if (key.text == text) {
            return &key;
        }
    }
    return nullptr;
}

const KeypadKey* KeypadKeyForKeyboard(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return KeypadKeyForText(QLatin1Char(static_cast<char>('0' + (qtKey - Qt::Key_0))));
    }
    switch (qtKey) {
        case Qt::Key_NumberSign:  // Shift+3 on the main row
            return KeypadKeyForText(QLatin1Char('3'));
        case Qt::Key_Asterisk:  // the keypad's multiply, or Shift+8 on the main row
            return KeypadKeyForText(keypad ? QLatin1Char('*') : QLatin1Char('8'));
        case Qt::Key_Print:
            return KeypadKeyForText(QLatin1Char('*'));
        case Qt::Key_End:
            return keypad ? nullptr : KeypadKeyForText(QLatin1Char('#'));
        default:
            return nullptr;
    }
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
    return {};
}

bool BackServes(FocusedField field) {
    return field != FocusedField::AccountNumber && field != FocusedField::AccountPassword;
}
