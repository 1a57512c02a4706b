#include "ui/keyboard_position.h"

#include <QKeyEvent>
#include <optional>
#include <utility>

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// X11 and Wayland report the X key code (the kernel's code of the key plus 8) as the scan code.
constexpr bool kScanCodesAreXKeyCodes = true;
#else
constexpr bool kScanCodesAreXKeyCodes = false;
#endif

KeyPosition Shifted(KeyPosition zero, int digit) {
    return static_cast<KeyPosition>(static_cast<int>(zero) + digit);
}

std::optional<KeyPosition> PositionOfXKeyCode(quint32 code) {
    constexpr quint32 kMainRow1 = 10;  // 1 to 9, then 0
    if (code >= kMainRow1 && code < kMainRow1 + 10) {
        return Shifted(KeyPosition::MainRow0, static_cast<int>(code - kMainRow1 + 1) % 10);
    }
    static constexpr std::pair<quint32, KeyPosition> kKeys[] = {
        {90, KeyPosition::Keypad0},        {87, KeyPosition::Keypad1},
        {88, KeyPosition::Keypad2},        {89, KeyPosition::Keypad3},
        {83, KeyPosition::Keypad4},        {84, KeyPosition::Keypad5},
        {85, KeyPosition::Keypad6},        {79, KeyPosition::Keypad7},
        {80, KeyPosition::Keypad8},        {81, KeyPosition::Keypad9},
        {63, KeyPosition::KeypadMultiply}, {104, KeyPosition::KeypadEnter},
        {36, KeyPosition::Return},         {115, KeyPosition::End},
        {107, KeyPosition::Print},
    };
    for (const auto& [keyCode, position] : kKeys) {
        if (keyCode == code) {
            return position;
        }
    }
    return std::nullopt;
}

// Where no scan code comes with the key (a platform without one, a synthesised press), the
// key's meaning stands in for its place, as far as it tells it.
KeyPosition PositionOfQtKey(int key, bool onKeypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return Shifted(onKeypad ? KeyPosition::Keypad0 : KeyPosition::MainRow0, key - Qt::Key_0);
    }
    switch (key) {
        case Qt::Key_NumberSign:  // Shift+3 on the main row
            return KeyPosition::MainRow3;
        case Qt::Key_Asterisk:  // the keypad's multiply, or Shift+8 on the main row
            return onKeypad ? KeyPosition::KeypadMultiply : KeyPosition::MainRow8;
        case Qt::Key_End:
            return onKeypad ? KeyPosition::Keypad1 : KeyPosition::End;
        case Qt::Key_Print:
            return KeyPosition::Print;
        case Qt::Key_Return:
            return KeyPosition::Return;
        case Qt::Key_Enter:
            return KeyPosition::KeypadEnter;
        default:
            return KeyPosition::Other;
    }
}

}  // namespace

KeyboardKey KeyboardKeyOf(const QKeyEvent& event) {
    const bool onKeypad = event.modifiers().testFlag(Qt::KeypadModifier);
    KeyboardKey pressed;
    // The keypad's own symbols are the same on every layout: a digit there means NumLock lets
    // the keypad type digits.
    pressed.keypadTypesDigits = onKeypad && event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9;
    if (kScanCodesAreXKeyCodes && event.nativeScanCode() != 0) {
        pressed.position = PositionOfXKeyCode(event.nativeScanCode()).value_or(KeyPosition::Other);
    } else {
        pressed.position = PositionOfQtKey(event.key(), onKeypad);
    }
    return pressed;
}
