#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStyledItemDelegate>
#include <optional>

#include "data/text_line_file.h"

// A call log's entries as a list shows them, each decoded only when its row is drawn: a log of
// years of calls opens at once and costs about the size of its file.
class CallLogModel : public QAbstractListModel {
  public:
    explicit CallLogModel(TextLines entries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    QString Entry(int row) const { return entries_.Line(row); }
    const TextLines& Entries() const { return entries_; }
    // Removes the rows, given in any order.
    void RemoveRows(QList<int> rows);
    // The row whose entry is the widest in the font, found without laying every row out.
    int WidestRow(const QFont& font) const;

  private:
    TextLines entries_;
    mutable std::optional<int> widestRow_;
};

// Every row of a list of uniform rows as wide as its widest entry, as a list laying out each of
// its rows would make it.
class WidestRowDelegate : public QStyledItemDelegate {
  public:
    WidestRowDelegate(const CallLogModel& model, QObject* parent);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const CallLogModel& model_;
};
