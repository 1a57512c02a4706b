#pragma once

#include <linphone++/enums.hh>
#include <optional>

#include "platform/rtc/rtc_types.h"

// Where a profile's registration stands, as far as the rules below need to know.
struct RegistrationProgress {
    rtc::RegistrationState current = rtc::RegistrationState::NotRegistered;
    bool disabling = false;       // the user asked to unregister
    bool registeredOnce = false;  // the registrar accepted this profile since it was enabled
};

// The registration state the dialer is told after the engine's registration of a profile
// changed, or nothing when the change tells it nothing new (a refresh of a registration that
// stands, another failed attempt to win back a lost one).
//
// A registration that stood and is lost because the registrar went silent or failed is not
// given up: the dialer is told it is registering again while the engine keeps retrying, and
// registered once the registrar answers again. A refusal of the credentials ends it.
std::optional<rtc::RegistrationState> NextRegistrationState(const RegistrationProgress& progress,
                                                            linphone::RegistrationState engine,
                                                            int statusCode);

// Whether a failed registration was the registrar's fault (no answer, a time-out or a server
// error) rather than a refusal of the user's credentials.
bool IsRegistrarFailure(int statusCode);

// Whether the registration has ended for good: the engine stops trying after these.
bool IsFinalRegistrationState(rtc::RegistrationState state);
