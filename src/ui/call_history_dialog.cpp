#include "ui/call_history_dialog.h"

#include <QListView>
#include <QPushButton>

#include "data/list_order.h"
#include "platform/platform_services.h"
#include "platform/ui/message_boxes.h"
#include "ui/call_log_model.h"
#include "ui/control_factory.h"
#include "ui/dialog_ids.h"
#include "ui/skin/dialog_skin_layout.h"
#include "ui/skin/skin_label.h"

namespace {

constexpr QSize kCallLogSkinSize(288, 468);
const QColor kEntryColour(0, 0, 255);
const QColor kTabColour(Qt::white);
const QColor kShownTabColour(255, 0, 0);

}  // namespace

CallHistoryDialog::CallHistoryDialog(const PlatformServices& services, CallLog openingLog,
                                     QWidget* parent)
    : SkinnedDialog(SkinPicture::CallHistoryDialog, kCallLogSkinSize, parent),
      dataDirectory_(services.dataDirectory),
      messages_(*services.messages) {
    setWindowTitle(QStringLiteral("Call History"));
    AddListAndTab(CallLog::Dialled,
                  {history_ctl::kDialledList, history_ctl::kDialledTab, QStringLiteral("Dialed"),
                   call_history_skin::kDialledTab, QStringLiteral("Dialled calls")});
    AddListAndTab(CallLog::Received, {history_ctl::kReceivedList, history_ctl::kReceivedTab,
                                      QStringLiteral("Recieved"), call_history_skin::kReceivedTab,
                                      QStringLiteral("Received calls")});
    AddListAndTab(CallLog::Missed,
                  {history_ctl::kMissedList, history_ctl::kMissedTab, QStringLiteral("Missed"),
                   call_history_skin::kMissedTab, QStringLiteral("Missed calls")});
    connect(AddSkinButton(call_history_skin::kButtons[0], history_ctl::kCloseButton),
            &QPushButton::clicked, this, &CallHistoryDialog::saveAndClose);
    connect(AddSkinButton(call_history_skin::kButtons[1], history_ctl::kClearButton),
            &QPushButton::clicked, this, &CallHistoryDialog::clearSelected);
    for (CallLog log : {CallLog::Missed, CallLog::Received, CallLog::Dialled}) {
        LoadList(log);
    }
    showLog(openingLog);
}

void CallHistoryDialog::AddListAndTab(CallLog log, const TabPlace& place) {
    auto* list = new QListView(this);
    list->setObjectName(QLatin1StringView(place.listName));
    list->setGeometry(call_history_skin::kList);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One entry per line: the rows are measured once, not each of a long log's rows.
    list->setUniformItemSizes(true);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Text, kEntryColour);
    list->setPalette(palette);
    connect(list, &QListView::doubleClicked, this,
            [this, log](const QModelIndex& entry) { callBack(log, entry.row()); });
    lists_[log] = list;

    auto* tab = new SkinLabel(place.caption, true, this);
    tab->setObjectName(QLatin1StringView(place.tabName));
    tab->setGeometry(place.tabRect);
    tab->setAlignment(Qt::AlignCenter);
    connect(tab, &SkinLabel::clicked, this, [this, log] { showLog(log); });
    tabs_[log] = tab;

    SetSpokenText(list, place.spokenName,
                  QStringLiteral("Double-click a call to call its number again"));
    SetSpokenText(tab, place.spokenName, QStringLiteral("Show the ") + place.spokenName.toLower());
}

void CallHistoryDialog::LoadList(CallLog log) {
    LineFileText read = LoadCallLogText(dataDirectory_, log);
    unreadable_[log] = !read.SafeToReplace();
    if (unreadable_[log]) {
        messages_.ShowMessage(
            QStringLiteral("The call log %1 could not be read; it is left as it is.")
                .arg(CallLogFileName(log)),
            IMessageBoxes::Icon::Warning);
    }
    if (log == CallLog::Missed) {
        SortInListOrder(read.lines);
    }
    auto* entries = new CallLogModel(std::move(read.lines), this);
    QListView& list = *lists_[log];
    list.setModel(entries);
    list.setItemDelegate(new WidestRowDelegate(*entries, &list));
    entries_[log] = entries;
}

void CallHistoryDialog::showLog(CallLog log) {
    shown_ = log;
    for (const auto& [each, list] : lists_) {
        list->setVisible(each == log);
        tabs_[each]->SetTextColor(each == log ? kShownTabColour : kTabColour);
    }
    update();
}

void CallHistoryDialog::clearSelected() {
    // The files change only when the list is saved (Close, or a double-click in it).
    QList<int> rows;
    for (const QModelIndex& entry : lists_[shown_]->selectionModel()->selectedIndexes()) {
        rows.append(entry.row());
    }
    entries_[shown_]->RemoveRows(rows);
}

void CallHistoryDialog::saveAndClose() {
    emit closing();
    for (CallLog log : {CallLog::Dialled, CallLog::Received, CallLog::Missed}) {
        SaveList(log);
    }
    number_.clear();
    accept();
}

void CallHistoryDialog::callBack(CallLog log, int row) {
    SaveList(log);
    number_ = CallRecordNumber(entries_[log]->Entry(row));
    accept();
}

void CallHistoryDialog::SaveList(CallLog log) {
    if (unreadable_[log]) {
        return;
    }
    if (!SaveCallLogText(dataDirectory_, log, entries_[log]->Entries())) {
        messages_.ShowMessage(
            QStringLiteral("The call log %1 could not be saved.").arg(CallLogFileName(log)),
            IMessageBoxes::Icon::Warning);
    }
}
