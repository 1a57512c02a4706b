#pragma once

#include <QWidget>

class DialerWindow;

// Clicks a control with the left mouse button, as a person does; fails the test when the
// window has no button of that control id, or the dialog none of that object name.
void ClickControl(const DialerWindow& window, int controlId);
void ClickControl(const QWidget& dialog, const char* buttonName);
