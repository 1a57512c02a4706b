#include "dialer/history_tab.h"

CallLog TakeOpeningHistoryTab(CallHistoryMarks& marks) {
    if (marks.answeredSinceHistory || marks.refusedSinceHistory) {
        marks.answeredSinceHistory = false;
        marks.refusedSinceHistory = false;
        return CallLog::Received;
    }
    // A call the user refused is not a missed call, even though it never was answered.
    if (marks.unansweredIncoming && !marks.refusedByUser) {
        marks.unansweredIncoming = false;
        return CallLog::Missed;
    }
    return CallLog::Dialled;
}
