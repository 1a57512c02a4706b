/*
 * Forwards registration and call state changes from the core to the two services, each only while
 * that service still exists.
 */
#include "platform/rtc/core_callbacks.h"

void CoreCallbacks::onAccountRegistrationStateChanged(
    const std::shared_ptr<linphone::Core>& /*core*/,
    const std::shared_ptr<linphone::Account>& account, linphone::RegistrationState state,
    const std::string& /*message*/) {
    // lock fails once the service is gone, and the event is then dropped instead of reaching a
    // destroyed object.
    if (auto registrations = registrations_.lock()) {
        registrations->OnAccountState(account, state);
    }
}

void CoreCallbacks::onCallStateChanged(const std::shared_ptr<linphone::Core>& /*core*/,
                                       const std::shared_ptr<linphone::Call>& call,
                                       linphone::Call::State state,
                                       const std::string& /*message*/) {
    if (auto sessions = sessions_.lock()) {
        sessions->OnCallState(call, state);
    }
}
