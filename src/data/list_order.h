#pragma once

#include <QByteArrayView>
#include <QString>

// The order of the dialer's sorted lists (the missed calls, the phone book): by text without
// regard to case, as users of the dialer have always seen them; texts that differ only in case
// keep a fixed order between them.
bool ListTextLess(const QString& left, const QString& right);

// The same order for lines as a line file stores them (see DecodeTextLine).
bool ListLineLess(QByteArrayView left, QByteArrayView right);

class TextLines;
// Puts the lines in the list's order; lines of the same text keep their order.
void SortInListOrder(TextLines& lines);
