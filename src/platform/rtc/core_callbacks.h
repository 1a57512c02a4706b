/*
 * Declares the core listener that hands account and call state changes to the registration and
 * session services. It holds both weakly, so the listener keeps neither service alive, and either
 * can be destroyed first; events after that are dropped.
 */
#pragma once

#include <linphone++/linphone.hh>
#include <memory>

#include "platform/rtc/registration_service.h"
#include "platform/rtc/session_service.h"

// Passes the core's callbacks on to the services that follow registrations and calls.
class CoreCallbacks final : public linphone::CoreListener {
  public:
    // Either pointer may be empty, and that service then never hears of the core's events.
    CoreCallbacks(std::weak_ptr<RegistrationService> registrations,
                  std::weak_ptr<SessionService> sessions)
        : registrations_(std::move(registrations)), sessions_(std::move(sessions)) {}

    void onAccountRegistrationStateChanged(const std::shared_ptr<linphone::Core>& core,
                                           const std::shared_ptr<linphone::Account>& account,
                                           linphone::RegistrationState state,
                                           const std::string& message) override;
    void onCallStateChanged(const std::shared_ptr<linphone::Core>& core,
                            const std::shared_ptr<linphone::Call>& call,
                            linphone::Call::State state, const std::string& message) override;

  private:
    std::weak_ptr<RegistrationService> registrations_;
    std::weak_ptr<SessionService> sessions_;
};
