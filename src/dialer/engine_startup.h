#pragma once

#include <QString>

#include "dialer/dialer_state.h"
#include "platform/rtc/rtc_client.h"

class IMessageBoxes;
class QObject;

// Shows an engine start-up error, formatted printf-style, in the "VIVEd Error" box; the text is
// cut at 511 characters.
void ShowRtcError(IMessageBoxes& boxes, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Connects `sink` to the client's events and names `receiver` as the receiver of its posts.
rtc::HResult AdviseEventSink(rtc::Client& client, QObject* receiver,
                             const std::shared_ptr<EngineEventSink>& sink);

// Creates and prepares the engine: create, initialise, filter, listen, connect the sink.
// The first failure ends it; the messages of each failure are shown here.
rtc::HResult InitializeRTCApp(DialerState& state, const rtc::ClientFactory& createClient,
                              IMessageBoxes& boxes, QObject* receiver);
