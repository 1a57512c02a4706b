#pragma once

#include <QString>

class QListWidget;

// Adds a row where the order puts it (after rows it does not sort before) and returns its index.
int InsertSorted(QListWidget& list, const QString& text,
                 bool (*less)(const QString& left, const QString& right));
