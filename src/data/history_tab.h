#pragma once

#include "data/call_log.h"

struct DialerState;

// The log the call history opens on, from what happened since it was last opened: Received
// after an answered or refused call, Missed after a call that rang out unanswered, otherwise
// Dialled. Clears the flags the choice has shown to the user.
CallLog TakeOpeningHistoryTab(DialerState& state);
