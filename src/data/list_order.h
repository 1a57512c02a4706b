#pragma once

#include <QString>

// The order of the dialer's sorted lists (the missed calls, the phone book): by text without
// regard to case, as users of the dialer have always seen them; texts that differ only in case
// keep a fixed order between them.
bool ListTextLess(const QString& left, const QString& right);
