#pragma once

#include <QWidget>

class DialerWindow;

// Clicks a control with the left mouse button, as a person does; fails the test when the
// window or dialog has no button of that control id.
void ClickControl(const DialerWindow& window, int controlId);
void ClickControl(const QWidget& dialog, int controlId);
