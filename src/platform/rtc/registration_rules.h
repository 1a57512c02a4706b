#pragma once

#include <linphone++/enums.hh>
#include <optional>

#include "platform/rtc/rtc_types.h"

// The registration state the dialer is told after the engine's registration of a profile
// changed, or nothing when the change tells it nothing new (a refresh of a registration that
// stands). `disabling` is set once the user asked to unregister.
std::optional<rtc::RegistrationState> NextRegistrationState(rtc::RegistrationState current,
                                                            bool disabling,
                                                            linphone::RegistrationState engine,
                                                            int statusCode);

// Whether a failed registration was the registrar's fault (no answer, a time-out or a server
// error) rather than a refusal of the user's credentials.
bool IsRegistrarFailure(int statusCode);

// Whether the registration has ended for good: the engine stops trying after these.
bool IsFinalRegistrationState(rtc::RegistrationState state);
