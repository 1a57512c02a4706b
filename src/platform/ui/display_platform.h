#pragma once

#include <QByteArray>

// The window system the handset is drawn on. A Wayland compositor does not let a program place
// its windows (the handset starts centred, its dialogs open where the handset is) and Qt's
// Wayland platform takes a window's mask for where it takes clicks only, so the handset would
// show as a rectangle. Where the Wayland session also runs XWayland, the dialer draws through it
// with Qt's X11 platform, which shapes, places and drags the handset as on an X desktop (as Qt
// itself does in a GNOME session). A platform the user chose is kept.

// The Qt platform to ask for, given the session's QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY;
// empty to leave the choice to Qt.
QByteArray QtPlatformForSession(const QByteArray& chosenPlatform, const QByteArray& waylandDisplay,
                                const QByteArray& x11Display);

// Asks Qt for the platform above while the application object is made: call before it, and
// WithdrawDisplayPlatform after it, so that the programs the dialer starts (the web browser)
// choose their own. True when it asked.
bool RequestDisplayPlatform();
void WithdrawDisplayPlatform();
