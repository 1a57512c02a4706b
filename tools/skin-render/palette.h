#pragma once

#include <QColor>
#include <QRgb>

// The colours of the skin, in one place so the handset and the dialogs stay one family.
namespace palette {

// Key colours: a skin's top-left pixel marks "outside the window"; a slider picture's marks
// "transparent".
constexpr QRgb kSkinKey = qRgb(255, 48, 255);
constexpr QRgb kSliderKey = qRgb(0, 0, 0);

// Graphite body.
inline const QColor kBodyTop{0x40, 0x47, 0x50};
inline const QColor kBodyBottom{0x24, 0x28, 0x2e};
inline const QColor kBodyEdge{0x0e, 0x10, 0x13};

// Display glass.
inline const QColor kScreenTop{0x0d, 0x1c, 0x2a};
inline const QColor kScreenBottom{0x08, 0x12, 0x1c};
inline const QColor kScreenBezel{0x06, 0x08, 0x0b};

inline const QColor kAccent{0x3c, 0xc8, 0xe6};
inline const QColor kTextOnDark{0xe9, 0xee, 0xf3};
inline const QColor kNumberField{0xf4, 0xf4, 0xf4};

// Small function keys on the body.
inline const QColor kFunctionTop{0x33, 0x39, 0x41};
inline const QColor kFunctionBottom{0x22, 0x26, 0x2c};

// Keypad keys.
inline const QColor kKeyTop{0xf7, 0xf9, 0xfb};
inline const QColor kKeyBottom{0xd6, 0xdc, 0xe2};
inline const QColor kKeyDigit{0x1b, 0x21, 0x28};
inline const QColor kKeyLetters{0x5a, 0x66, 0x73};

// Call keys and the login key.
inline const QColor kCallTop{0x45, 0xd3, 0x7c};
inline const QColor kCallBottom{0x1d, 0x9a, 0x4d};
inline const QColor kEndTop{0xf2, 0x67, 0x60};
inline const QColor kEndBottom{0xc4, 0x2f, 0x2a};
inline const QColor kLoginTop{0x4a, 0x96, 0xff};
inline const QColor kLoginBottom{0x1f, 0x5c, 0xc7};
inline const QColor kLogoffTop{0xff, 0xb0, 0x45};
inline const QColor kLogoffBottom{0xd9, 0x74, 0x16};
inline const QColor kRing{0x16, 0x19, 0x1e};

}  // namespace palette
