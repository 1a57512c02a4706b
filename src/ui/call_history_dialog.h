#pragma once

#include <QRect>
#include <QString>
#include <map>

#include "data/call_log.h"
#include "ui/skinned_dialog.h"

class QListView;
class CallLogModel;
class SkinLabel;
class IMessageBoxes;
struct PlatformServices;

// The call history: the dialled, received and missed logs behind three tabs. Clear removes the
// selected entries from the shown list; Close says so (the main window stops flashing) and saves
// all three lists; a double-click saves that list and hands back the entry's number. Accepted after
// Close or a double-click; rejected after Escape or closing the window, which save nothing.
class CallHistoryDialog : public SkinnedDialog {
    Q_OBJECT
  public:
    // Loads the logs and opens on the tab of `openingLog`.
    CallHistoryDialog(const PlatformServices& services, CallLog openingLog,
                      QWidget* parent = nullptr);

    // The number to call back; empty unless the dialog ended by a double-click on an entry
    // that holds one.
    QString Number() const { return number_; }
    CallLog ShownLog() const { return shown_; }

  public slots:
    void showLog(CallLog log);
    // Removes the selected entries from the shown list.
    void clearSelected();
    void saveAndClose();
    void callBack(CallLog log, int row);

  signals:
    // Close was chosen, before the lists are saved.
    void closing();

  private:
    struct TabPlace {
        const char* listName;
        const char* tabName;
        QString caption;
        QRect tabRect;
        QString spokenName;  // of the list, for screen readers
    };
    void AddListAndTab(CallLog log, const TabPlace& place);
    void LoadList(CallLog log);
    void SaveList(CallLog log);

    DataDirectory dataDirectory_;
    IMessageBoxes& messages_;
    std::map<CallLog, QListView*> lists_;
    std::map<CallLog, CallLogModel*> entries_;
    std::map<CallLog, SkinLabel*> tabs_;
    // Logs that could not be read: their lists are empty only for that, so they are never saved.
    std::map<CallLog, bool> unreadable_;
    CallLog shown_ = CallLog::Dialled;
    QString number_;
};
