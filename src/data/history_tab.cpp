#include "data/history_tab.h"

#include "telephony/dialer_state.h"

CallLog TakeOpeningHistoryTab(DialerState& state) {
    if (state.answeredSinceHistory == 1 || state.refusedSinceHistory == 1) {
        state.answeredSinceHistory = 0;
        state.refusedSinceHistory = 0;
        return CallLog::Received;
    }
    // A call the user refused is not a missed call, even though it never was answered.
    if (state.unansweredIncoming == 1 && state.refusedByUser != 1) {
        state.unansweredIncoming = 0;
        return CallLog::Missed;
    }
    return CallLog::Dialled;
}
