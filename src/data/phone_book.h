#pragma once

#include <QString>
#include <QStringList>

#include "data/text_line_file.h"

// The phone book: one entry per line in "PhoneBook.bin" in the data directory, written as
// name + "--" + number.

inline const QString kPhoneBookFileName = QStringLiteral("PhoneBook.bin");
// The row that stands for a new entry; it is never stored and always listed first.
inline const QString kNewItemRow = QStringLiteral(" NEW ITEM");
inline const QString kPhoneBookSeparator = QStringLiteral("--");

QString PhoneBookPath(const QString& dataDir);

struct PhoneBookEntry {
    QString name;
    QString number;
};

// Splits a row at its first "--". A row without one (a file edited by hand) is all name.
PhoneBookEntry SplitPhoneBookRow(const QString& row);
QString MakePhoneBookRow(const QString& name, const QString& number);

// The list's order: the new-item row first, then the entries by ListTextLess.
bool PhoneBookRowLess(const QString& left, const QString& right);

// The stored rows in file order, untrimmed. When the result is not SafeToReplace(), the
// phone book must not be saved over.
LineFileRead LoadPhoneBook(const DataDirectory& directory);

// Replaces the file with the rows in their order, each trimmed, leaving out the new-item row.
// False when the rows could not be stored, in which case the file is unchanged.
[[nodiscard]] bool SavePhoneBook(const DataDirectory& directory, const QStringList& rows);
