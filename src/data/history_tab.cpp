#include "data/history_tab.h"

#include "telephony/dialer_state.h"

CallLog TakeOpeningHistoryTab(DialerState& state) {
    if (state.answeredSinceHistory || state.refusedSinceHistory) {
        state.answeredSinceHistory = false;
        state.refusedSinceHistory = false;
        return CallLog::Received;
    }
    // A call the user refused is not a missed call, even though it never was answered.
    if (state.unansweredIncoming && !state.refusedByUser) {
        state.unansweredIncoming = false;
        return CallLog::Missed;
    }
    return CallLog::Dialled;
}
