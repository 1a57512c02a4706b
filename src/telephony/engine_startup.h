#pragma once

#include <QString>

#include "platform/rtc/rtc_client.h"
#include "telephony/dialer_state.h"

class IMessageBoxes;
class QObject;

// Shows an engine start-up error, formatted printf-style, in the "VIVEd Error" box; the text is
// cut at 511 characters.
void ShowRtcError(IMessageBoxes& boxes, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Connects `sink` to the client's events and names `window` as the receiver of its posts.
rtc::HResult AdviseEventSink(rtc::IRTCClient& client, QObject* window,
                             const std::shared_ptr<CRTCEvents>& sink);

// Creates and prepares the engine: create, initialise, filter, listen, connect the sink.
// The first failure ends it; the messages of each failure are shown here.
rtc::HResult InitializeRTCApp(DialerState& state, const rtc::ClientFactory& createClient,
                              IMessageBoxes& boxes, QObject* window);
