#pragma once

#include <QString>

#include "dialer/dialer_context.h"
#include "platform/rtc/rtc_client.h"

// What the user reads when the call lost its speaker, its microphone or both (a headset pulled
// out) and goes on with the default devices; empty when it lost neither.
QString DeviceLostNotice(bool speaker, bool microphone);

// Tells the user, without holding up the call, that it goes on with the default devices.
void HandleDeviceLost(DialerContext& context, rtc::DeviceLostEvent& event);
