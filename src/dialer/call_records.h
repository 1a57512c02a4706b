#pragma once

#include <QString>

#include "data/call_log.h"
#include "dialer/dialer_context.h"

// Appends a call record stamped with the clock's time; tells the user when it could not be stored.
void RecordCall(DialerContext& context, CallLog log, const QString& number);
