#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The dialer's pictures, compiled into the program: skins and slider pictures by number, button
// faces by name. A bitmap button's faces are named after its caption followed by "U" (up) or "D"
// (pressed), such as "CMDPICKUPU"; names compare without regard to case. A picture that does not
// exist gives a null image, which callers treat as "no face".
QImage LoadSkinBitmap(int id);
QImage LoadNamedBitmap(const QString& name);

// The application icon, in every size drawn for it.
QIcon LoadApplicationIcon();
