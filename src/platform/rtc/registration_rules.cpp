/*
 * Maps each engine registration state to the state the dialer should be told, using the profile's
 * progress and the SIP status code. It returns nothing when the dialer's view would not change.
 * Failures split on IsRegistrarFailure: a registrar fault keeps a lost registration being won
 * back, while a refusal ends it. While the user is disabling, only the end of the unregistration
 * is reported.
 */
#include "platform/rtc/registration_rules.h"

using rtc::RegistrationState;

namespace {

bool IsActive(RegistrationState state) {
    return state == RegistrationState::Registering || state == RegistrationState::Registered;
}

std::optional<RegistrationState> AfterFailure(const RegistrationProgress& progress,
                                              int statusCode) {
    const bool registrarFailed = IsRegistrarFailure(statusCode);
    if (progress.current == RegistrationState::Registered) {
        // A standing registration that gets 503 returns to Registering, while one that gets 403
        // becomes LoggedOff.
        return registrarFailed ? RegistrationState::Registering : RegistrationState::LoggedOff;
    }
    if (progress.current != RegistrationState::Registering) {
        // A failure in any state other than Registered or Registering tells the dialer nothing
        // new.
        return std::nullopt;
    }
    if (progress.registeredOnce) {
        // Winning back a lost registration: the engine tries again after its retry interval.
        return registrarFailed ? std::nullopt : std::optional(RegistrationState::LoggedOff);
    }
    // A first attempt that gets no answer (0) or 408 ends as Error; one refused with 401 ends as
    // Rejected.
    return registrarFailed ? RegistrationState::Error : RegistrationState::Rejected;
}

// The engine stopped trying altogether: a registration that stood, or was being won back, is
// lost for good.
std::optional<RegistrationState> AfterGivingUp(const RegistrationProgress& progress,
                                               int statusCode) {
    // After a success, giving up reports LoggedOff only while the registration is still active;
    // otherwise the state already reported stands. Before any success, it is handled like a
    // failure with the same code.
    if (progress.registeredOnce) {
        return IsActive(progress.current) ? std::optional(RegistrationState::LoggedOff)
                                          : std::nullopt;
    }
    return AfterFailure(progress, statusCode);
}

}  // namespace

std::optional<RegistrationState> NextRegistrationState(const RegistrationProgress& progress,
                                                       linphone::RegistrationState engine,
                                                       int statusCode) {
    const RegistrationState current = progress.current;
    if (progress.disabling) {
        const bool ended = engine == linphone::RegistrationState::Cleared ||
                           engine == linphone::RegistrationState::Failed;
        // While disabling, Progress and Ok are ignored, and Cleared or Failed ends the
        // unregistration only from Unregistering.
        return ended && current == RegistrationState::Unregistering
                   ? std::optional(RegistrationState::NotRegistered)
                   : std::nullopt;
    }
    switch (engine) {
        case linphone::RegistrationState::Progress:
            // Progress during a registration that is already Registering or Registered, such as a
            // refresh, tells nothing.
            return IsActive(current) ? std::nullopt : std::optional(RegistrationState::Registering);
        case linphone::RegistrationState::Ok:
            return current == RegistrationState::Registered
                       ? std::nullopt
                       : std::optional(RegistrationState::Registered);
        case linphone::RegistrationState::Cleared:
            return IsActive(current) ? std::optional(RegistrationState::LoggedOff) : std::nullopt;
        case linphone::RegistrationState::Failed:
            return AfterFailure(progress, statusCode);
        case linphone::RegistrationState::None:
            return AfterGivingUp(progress, statusCode);
        default:
            return std::nullopt;
    }
}

bool IsRegistrarFailure(int statusCode) {
    // A code of 0 means no answer at all; 408 and every 5xx count as the registrar's fault, and
    // any other code counts as a refusal.
    return statusCode == 0 || statusCode == 408 || (statusCode >= 500 && statusCode < 600);
}

bool IsFinalRegistrationState(RegistrationState state) {
    return state == RegistrationState::NotRegistered || state == RegistrationState::Rejected ||
           state == RegistrationState::Error || state == RegistrationState::LoggedOff;
}
