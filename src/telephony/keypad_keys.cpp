#include "telephony/keypad_keys.h"

#include <array>

#include "mainwindow/control_ids.h"

namespace {

const std::array<KeypadKey, 12>& Keys() {
    static const std::array<KeypadKey, 12> keys = {{
        {ctl::kKeyZero, QLatin1Char('0'), rtc::Dtmf::Zero, QStringLiteral("Dtmf-0.wav")},
        {ctl::kKeyOne, QLatin1Char('1'), rtc::Dtmf::One, QStringLiteral("Dtmf-1.wav")},
        {ctl::kKeyTwo, QLatin1Char('2'), rtc::Dtmf::Two, QStringLiteral("Dtmf-2.wav")},
        {ctl::kKeyThree, QLatin1Char('3'), rtc::Dtmf::Three, QStringLiteral("Dtmf-3.wav")},
        {ctl::kKeyFour, QLatin1Char('4'), rtc::Dtmf::Four, QStringLiteral("Dtmf-4.wav")},
        {ctl::kKeyFive, QLatin1Char('5'), rtc::Dtmf::Five, QStringLiteral("Dtmf-5.wav")},
        {ctl::kKeySix, QLatin1Char('6'), rtc::Dtmf::Six, QStringLiteral("Dtmf-6.wav")},
        {ctl::kKeySeven, QLatin1Char('7'), rtc::Dtmf::Seven, QStringLiteral("Dtmf-7.wav")},
        {ctl::kKeyEight, QLatin1Char('8'), rtc::Dtmf::Eight, QStringLiteral("Dtmf-8.wav")},
        {ctl::kKeyNine, QLatin1Char('9'), rtc::Dtmf::Nine, QStringLiteral("Dtmf-9.wav")},
        {ctl::kKeyStar, QLatin1Char('*'), rtc::Dtmf::Star, QStringLiteral("Dtmf-star.wav")},
        {ctl::kKeyPound, QLatin1Char('#'), rtc::Dtmf::Pound, QStringLiteral("Dtmf-pound.wav")},
    }};
    return keys;
}

struct FocusBox {
    FocusedField field;
    int controlId;
    const char* limitMessage;
};

constexpr FocusBox kFocusBoxes[] = {
    {FocusedField::SipDomain, ctl::kSipDomainEdit, "Sip IP too long."},
    {FocusedField::Password, ctl::kPasswordEdit, "Password too long."},
    {FocusedField::UserName, ctl::kUserNameEdit, "Account ID too long."},
    {FocusedField::Number, ctl::kNumberEdit, "Calling Number too long."},
    {FocusedField::AccountNumber, ctl::kAccountNumberEdit, "AccNumber ID too long."},
    {FocusedField::AccountPassword, ctl::kAccountPasswordEdit, "AccPassword ID too long."},
};

const FocusBox& BoxOf(FocusedField field) {
    for (const FocusBox& box : kFocusBoxes) {
        if (box.field == field) {
            return box;
        }
    }
    return kFocusBoxes[0];  // not reached: every field has its box
}

}  // namespace

const KeypadKey* KeypadKeyForButton(int controlId) {
    for (const KeypadKey& key : Keys()) {
        if (key.controlId == controlId) {
            return &key;
        }
    }
    return nullptr;
}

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

int EditOfField(FocusedField field) {
    return BoxOf(field).controlId;
}

std::optional<FocusedField> FieldOfEdit(int controlId) {
    for (const FocusBox& box : kFocusBoxes) {
        if (box.controlId == controlId) {
            return box.field;
        }
    }
    return std::nullopt;
}

QString LimitMessageOfField(FocusedField field) {
    return QString::fromLatin1(BoxOf(field).limitMessage);
}

bool BackServes(FocusedField field) {
    return field != FocusedField::AccountNumber && field != FocusedField::AccountPassword;
}
