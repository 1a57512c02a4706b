#pragma once

#include <QString>

// The per-user directory of the dialer's own files (call logs, phone book, engine state).
// It is created when missing; an empty text means it could not be created.
QString PerUserDataDirectory();
