#include "data/list_order.h"

bool ListTextLess(const QString& left, const QString& right) {
    const int byText = QString::compare(left, right, Qt::CaseInsensitive);
    if (byText != 0) {
        return byText < 0;
    }
    return QString::compare(left, right, Qt::CaseSensitive) < 0;
}
