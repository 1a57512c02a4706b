#include "data/phone_book.h"

#include <QDir>

#include "data/list_order.h"

QString PhoneBookPath(const QString& dataDir) {
    return QDir(dataDir).filePath(kPhoneBookFileName);
}

PhoneBookEntry SplitPhoneBookRow(const QString& row) {
    const qsizetype separator = row.indexOf(kPhoneBookSeparator);
    if (separator < 0) {
        return {row, {}};
    }
    return {row.left(separator), row.mid(separator + kPhoneBookSeparator.size())};
}

QString MakePhoneBookRow(const QString& name, const QString& number) {
    return name + kPhoneBookSeparator + number;
}

bool PhoneBookRowLess(const QString& left, const QString& right) {
    if (left == kNewItemRow || right == kNewItemRow) {
        return left == kNewItemRow && right != kNewItemRow;
    }
    return ListTextLess(left, right);
}

LineFileRead LoadPhoneBook(const DataDirectory& directory) {
    return ReadDataFile(directory, kPhoneBookFileName);
}

bool SavePhoneBook(const DataDirectory& directory, const QStringList& rows) {
    QStringList lines;
    for (const QString& row : rows) {
        if (row != kNewItemRow) {
            lines.append(row.trimmed());
        }
    }
    return ReplaceDataFile(directory, kPhoneBookFileName, lines);
}
