#pragma once

#include <linphone++/linphone.hh>
#include <memory>
#include <optional>

#include "platform/rtc/provisioning_document.h"
#include "platform/rtc/rtc_client.h"

// A provisioned user and, while enabled, the engine account that registers it.
class LinphoneProfile final : public rtc::Profile {
  public:
    explicit LinphoneProfile(ProvisioningDocument document) : document_(std::move(document)) {}

    // The engine's account settings for the document; null when one of its addresses is not a
    // SIP address.
    static std::shared_ptr<linphone::AccountParams> AccountParamsFor(
        linphone::Core& core, const ProvisioningDocument& document);

    rtc::RegistrationState State() const { return state_; }
    bool Disabling() const { return disabling_; }
    const std::shared_ptr<linphone::Account>& Account() const { return account_; }
    // Counts enabling and disabling, so a late time-out can tell it belongs to an older attempt.
    int Attempt() const { return attempt_; }

    // Hands the user's account and credentials to the core, which starts registering.
    bool StartRegistering(linphone::Core& core);
    // Asks the registrar to forget the user.
    void StartUnregistering();
    // Registers anew, from the transports as they are now (after the network changed); the
    // engine does not on its own once it has been told the network was gone.
    void RegisterAgain();
    // Takes the account and its credentials out of the core; the engine stops trying.
    void Forget(linphone::Core& core);

    // Follows a change of the engine's registration; returns the state to report, if any.
    std::optional<rtc::RegistrationState> Follow(linphone::RegistrationState engine,
                                                 int statusCode);
    void SetState(rtc::RegistrationState state) { state_ = state; }

  private:
    ProvisioningDocument document_;
    rtc::RegistrationState state_ = rtc::RegistrationState::NotRegistered;
    bool disabling_ = false;
    bool registeredOnce_ = false;  // since the last enabling: a lost registration is won back
    int attempt_ = 0;
    std::shared_ptr<linphone::Account> account_;
    std::shared_ptr<linphone::AuthInfo> authInfo_;
};
