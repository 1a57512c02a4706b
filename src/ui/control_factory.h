#pragma once

#include <QFont>
#include <QString>

#include "ui/main_layout.h"

class QWidget;

// Creates one control of the main window from its description, named by its role
// ("numberEdit") so that tests and tools can find it.
QWidget* CreateControl(const ControlSpec& entry, QWidget* parent);

// The text of a label, edit or button; empty for other controls.
QString ControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

// What a screen reader says of a control: its name and what it is for.
void SetSpokenText(QWidget* control, const QString& name, const QString& description);

// A font of the skin: regular weight, sized in pixels: the height of a line (ascent and descent)
// and the average character width.
QFont MakeSkinFont(const QString& face, int pixelHeight, int averageWidth, bool antialiased);
