/*
 * Starts the RTC engine for the dialer and reports start-up failures in message boxes.
 * InitializeRTCApp creates the client through the given factory, initialises it, sets its event
 * filter and listening mode, then attaches an EngineEventSink through AdviseEventSink. The client
 * and the sink are stored in DialerState for the rest of the program, and the first failing step
 * ends the sequence.
 */
#include "dialer/engine_startup.h"

#include <cstdarg>
#include <cstdio>

#include "dialer/engine_event_sink.h"
#include "platform/ui/message_boxes.h"

namespace {

// The buffer size in bytes for vsnprintf, reused as the character cap on the text that is shown.
constexpr int kRtcErrorBufferUnits = 512;

}  // namespace

void ShowRtcError(IMessageBoxes& boxes, const char* format, ...) {
    // Zero-filled and bounded by vsnprintf, so the text is always terminated; a longer message is
    // cut to 511 bytes.
    char buffer[kRtcErrorBufferUnits] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    boxes.ShowEngineError(QString::fromUtf8(buffer).left(kRtcErrorBufferUnits - 1));
}

rtc::HResult AdviseEventSink(rtc::Client& client, QObject* receiver,
                             const std::shared_ptr<EngineEventSink>& sink) {
    long cookie = 0;
    // The cookie is stored on the sink only when the advise succeeds; the receiver is set either
    // way.
    const rtc::HResult result = client.Advise(sink, &cookie);
    if (rtc::Succeeded(result)) {
        sink->adviseCookie = cookie;
    }
    // Named only after the advise: the engine delivers its first event later, through the loop.
    sink->SetReceiver(receiver);
    return result;
}

rtc::HResult InitializeRTCApp(DialerState& state, const rtc::ClientFactory& createClient,
                              IMessageBoxes& boxes, QObject* receiver) {
    std::shared_ptr<rtc::Client> client;
    // A missing factory counts as a failure. A factory that reports success but yields no client
    // becomes kPointer, so the error box still shows.
    rtc::HResult result = createClient ? createClient(&client) : rtc::kFail;
    if (rtc::Succeeded(result) && !client) {
        result = rtc::kPointer;
    }
    if (rtc::Failed(result)) {
        ShowRtcError(boxes, "CoCreateInstance(CLSID_RTCClient) : Failed 0x%x",
                     static_cast<unsigned>(result));
        return result;
    }
    // Stored before Initialize, so the client stays in the state even when initialisation fails
    // below.
    state.rtcClient = client;

    result = client->Initialize();
    if (rtc::Failed(result)) {
        ShowRtcError(boxes, "Client::Initialize : Failed 0x%x", static_cast<unsigned>(result));
        return result;
    }

    client->put_EventFilter(rtc::kAllEventsFilter);

    // A listening failure drops the client from the state and returns -1, with no message box.
    if (client->put_ListenForIncomingSessions(rtc::ListenMode::Both) != rtc::kOk) {
        state.rtcClient.reset();
        return -1;
    }

    state.eventSink = std::make_shared<EngineEventSink>();
    result = AdviseEventSink(*client, receiver, state.eventSink);
    // When the sink cannot be attached, the client stays in place and only a message tells of it.
    if (rtc::Failed(result)) {
        boxes.ShowMessage(QStringLiteral("Link to RTC events Failed"));
    }
    return result;
}
