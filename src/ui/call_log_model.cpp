#include "ui/call_log_model.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>

CallLogModel::CallLogModel(TextLines entries, QObject* parent)
    : QAbstractListModel(parent), entries_(std::move(entries)) {}

int CallLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant CallLogModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    return entries_.Line(index.row());
}

void CallLogModel::RemoveRows(QList<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Runs of neighbouring rows go at once, from the bottom up so that the rows above keep
    // their numbers.
    for (qsizetype i = 0; i < rows.size();) {
        const int last = rows[i];
        int first = last;
        while (++i < rows.size() && rows[i] == first - 1) {
            first = rows[i];
        }
        beginRemoveRows({}, first, last);
        entries_.Remove(first, last - first + 1);
        endRemoveRows();
    }
    widestRow_.reset();
}

int CallLogModel::WidestRow(const QFont& font) const {
    if (widestRow_) {
        return *widestRow_;
    }
    // Entries are mostly digits, spaces and punctuation: their widths are looked up per
    // character; other entries are measured whole.
    const QFontMetricsF metrics(font);
    std::array<qreal, 128> asciiWidths{};
    for (int c = 0; c < 128; ++c) {
        asciiWidths[static_cast<size_t>(c)] = metrics.horizontalAdvance(QChar(c));
    }
    int widest = 0;
    qreal widestWidth = -1;
    for (qsizetype row = 0; row < entries_.size(); ++row) {
        const QByteArrayView bytes = entries_.Bytes(row);
        qreal width = 0;
        for (const char c : bytes) {
            const auto code = static_cast<unsigned char>(c);
            if (code >= 128) {
                width = metrics.horizontalAdvance(entries_.Line(row));
                break;
            }
            width += asciiWidths[code];
        }
        if (width > widestWidth) {
            widestWidth = width;
            widest = static_cast<int>(row);
        }
    }
    widestRow_ = widest;
    return widest;
}

WidestRowDelegate::WidestRowDelegate(const CallLogModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QSize WidestRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    if (model_.rowCount() == 0) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    return QStyledItemDelegate::sizeHint(option, model_.index(model_.WidestRow(option.font)));
}
