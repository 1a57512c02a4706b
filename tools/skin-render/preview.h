#pragma once

#include <QImage>
#include <QString>

// Pictures for judging the artwork by eye, assembled only from the rendered files in the skin
// folder, the way the windows put them together: skin, faces at their controls, sliders and
// sample texts in the colours the windows use.

// The handset three times: logged out, logged in, and with a few keys held down.
QImage HandsetPreview(const QString& skinFolder);

// The login, call history and phone book dialogs side by side.
QImage DialogPreview(const QString& skinFolder);
