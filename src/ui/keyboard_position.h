#pragma once

#include "dialer/keypad_keys.h"

class QKeyEvent;

// Where the pressed key sits on the keyboard, read from what the window system says of the key
// itself, never from the character the layout gives it: the digit row is the digit row on every
// layout, whatever it types.
KeyboardKey KeyboardKeyOf(const QKeyEvent& event);
