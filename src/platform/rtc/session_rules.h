#pragma once

#include <linphone++/call.hh>
#include <optional>

#include "platform/rtc/rtc_types.h"

// The session state the dialer is told when the engine's call moves to `engine`, or nothing
// when that move tells it nothing new. An outgoing call reports "in progress" once, however
// often the far end answers provisionally; a call ends exactly once.
std::optional<rtc::SessionState> NextSessionState(rtc::SessionState current,
                                                  linphone::Call::State engine);
