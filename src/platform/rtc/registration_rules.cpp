#include "platform/rtc/registration_rules.h"

using rtc::RegistrationState;

namespace {

bool IsActive(RegistrationState state) {
    return state == RegistrationState::Registering || state == RegistrationState::Registered;
}

std::optional<RegistrationState> AfterFailure(RegistrationState current, int statusCode) {
    if (current == RegistrationState::Registered) {
        return RegistrationState::LoggedOff;
    }
    if (current == RegistrationState::Registering) {
        return IsRegistrarFailure(statusCode) ? RegistrationState::Error
                                              : RegistrationState::Rejected;
    }
    return std::nullopt;
}

}  // namespace

std::optional<RegistrationState> NextRegistrationState(RegistrationState current, bool disabling,
                                                       linphone::RegistrationState engine,
                                                       int statusCode) {
    if (disabling) {
        const bool ended = engine == linphone::RegistrationState::Cleared ||
                           engine == linphone::RegistrationState::Failed;
        return ended && current == RegistrationState::Unregistering
                   ? std::optional(RegistrationState::NotRegistered)
                   : std::nullopt;
    }
    switch (engine) {
        case linphone::RegistrationState::Progress:
            return IsActive(current) ? std::nullopt : std::optional(RegistrationState::Registering);
        case linphone::RegistrationState::Ok:
            return current == RegistrationState::Registered
                       ? std::nullopt
                       : std::optional(RegistrationState::Registered);
        case linphone::RegistrationState::Cleared:
            return IsActive(current) ? std::optional(RegistrationState::LoggedOff) : std::nullopt;
        case linphone::RegistrationState::Failed:
        case linphone::RegistrationState::None:  // the engine gave up after a failed refresh
            return AfterFailure(current, statusCode);
        default:
            return std::nullopt;
    }
}

bool IsRegistrarFailure(int statusCode) {
    return statusCode == 0 || statusCode == 408 || (statusCode >= 500 && statusCode < 600);
}

bool IsFinalRegistrationState(RegistrationState state) {
    return state == RegistrationState::NotRegistered || state == RegistrationState::Rejected ||
           state == RegistrationState::Error || state == RegistrationState::LoggedOff;
}
