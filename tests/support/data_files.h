#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Small helpers of the login, call history and phone book tests.

// The bytes of a file, or a null array when it cannot be read.
QByteArray ReadBytes(const QString& path);
// Writes the bytes into a new file (creating its folder); fails the test when it cannot.
void WriteBytes(const QString& path, const QByteArray& bytes);

// A control of a dialog by its object name.
template <typename T>
T* ControlOf(const QObject& dialog, const char* name) {
    return dialog.findChild<T*>(QLatin1StringView(name));
}
