/*
 * Appends one record through AppendCallRecord, stamped with the service clock's time; when that
 * fails, a warning box names the log's file.
 */
#include "dialer/call_records.h"

#include "platform/clock.h"
#include "platform/ui/message_boxes.h"

void RecordCall(DialerContext& context, CallLog log, const QString& number) {
    const PlatformServices& services = context.services;
    if (!AppendCallRecord(services.dataDirectory, log, number, services.clock->Now())) {
        services.messages->ShowMessage(
            QStringLiteral("The call could not be written to the call log %1.")
                .arg(CallLogFileName(log)),
            IMessageBoxes::Icon::Warning);
    }
}
