#pragma once

#include "dialer/dialer_context.h"
#include "platform/rtc/rtc_client.h"

// Shows an audio level on the speaker or microphone bar; the bar takes the engine's range from
// the first event of its direction and keeps it.
void HandleIntensityEvent(DialerContext& context, rtc::IntensityEvent& event);
