#pragma once

#include "data/call_log.h"

// What the calls since the call history was last opened leave for it to show.
struct CallHistoryMarks {
    bool answeredSinceHistory = false;
    bool refusedSinceHistory = false;
    // The last announced call was not answered; it stays set for the history's choice of list.
    bool unansweredIncoming = false;
    bool refusedByUser = false;
};

// The log the call history opens on, from what happened since it was last opened: Received
// after an answered or refused call, Missed after a call that rang out unanswered, otherwise
// Dialled. Clears the marks the choice has shown to the user.
CallLog TakeOpeningHistoryTab(CallHistoryMarks& marks);
