/*
 * Scans from the top and inserts before the first row the text sorts before, so equal texts go
 * after existing ones.
 */
#include "ui/sorted_list_widget.h"

#include <QListWidget>

int InsertSorted(QListWidget& list, const QString& text,
                 bool (*less)(const QString& left, const QString& right)) {
    int row = 0;
    while (row < list.count() && !less(text, list.item(row)->text())) {
        ++row;
    }
    list.insertItem(row, text);
    return row;
}
