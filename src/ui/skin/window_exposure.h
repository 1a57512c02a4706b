#pragma once

class QWidget;

// Puts a shown window on the screen, drawn, before the caller goes on with work that holds the
// thread for a while. Waits (handling no user input meanwhile) until the window system has
// exposed the window, at most `boundMs`, then draws it at once. A hidden window is left alone.
void DrawShownWindowNow(QWidget& window, int boundMs);
