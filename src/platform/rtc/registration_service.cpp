/*
 * Keeps the enabled profiles in active_, the list that every engine callback and every pending
 * time-out is checked against. EnableProfile and DisableProfile start the engine's work and arm a
 * deadline. OnAccountState turns engine changes into dialer states through the profile's Follow,
 * then reports them. EndIfFinal has the engine forget a profile whose state is final and drops it
 * from active_. NetworkGoing and NetworkBack use networkUp_ to silence callbacks while the network
 * is away and resend registrations when it returns.
 */
#include "platform/rtc/registration_service.h"

#include <QTimer>
#include <algorithm>

#include "platform/rtc/engine_events.h"
#include "platform/rtc/registration_rules.h"

namespace {
// The SIP Request Timeout code, reported when a deadline passes without an answer from the
// registrar.
constexpr long kRequestTimeoutCode = 408;
}

RegistrationService::RegistrationService(std::shared_ptr<EngineContext> context,
                                         std::shared_ptr<EventDispatcher> dispatcher)
    : context_(std::move(context)), dispatcher_(std::move(dispatcher)) {
    // The certificate watch exists only over TLS; elsewhere certificates_ stays null and
    // OnAccountState skips it.
    if (context_->Options().transport == SipTransport::Tls) {
        certificates_ = CertificateFailureWatch::Start();
    }
}

RegistrationService::~RegistrationService() {
    if (certificates_) {
        certificates_->Stop();
    }
}

rtc::HResult RegistrationService::CreateProfile(const QString& provisioningXml,
                                                std::shared_ptr<rtc::Profile>* profile) {
    if (profile == nullptr) {
        return rtc::kPointer;
    }
    auto core = context_->Core();
    if (!core) {
        return rtc::kNotInitialized;
    }
    std::optional<ProvisioningDocument> document = ParseProvisioningDocument(provisioningXml);
    if (document) {
        // The options' transport replaces the document's default before validation, so the account
        // parameters are checked with the transport they will be used with.
        document->transport = context_->Options().transport;
    }
    // A document that AccountParamsFor cannot turn into account parameters is refused here with
    // kInvalidProfile.
    if (!document || !LinphoneProfile::AccountParamsFor(*core, *document)) {
        return rtc::kInvalidProfile;
    }
    *profile = std::make_shared<LinphoneProfile>(std::move(*document));
    return rtc::kOk;
}

rtc::HResult RegistrationService::EnableProfile(std::shared_ptr<rtc::Profile> profile,
                                                long /*registerFlags*/) {
    std::shared_ptr<LinphoneProfile> ours;
    std::shared_ptr<linphone::Core> core;
    if (rtc::HResult result = Resolve(profile, &ours, &core); rtc::Failed(result)) {
        return result;
    }
    // A profile still in active_ cannot be enabled again until EndIfFinal removes it.
    if (IsActive(ours)) {
        return rtc::kWrongState;
    }
    if (!ours->StartRegistering(*core)) {
        return rtc::kFail;
    }
    // The profile is added only after StartRegistering succeeded, so a failed start leaves nothing
    // to watch.
    active_.push_back(ours);
    context_->WakeCore();
    // If no Ok arrives within the registration time-out, the deadline reports Error with 408.
    WatchDeadline(ours);
    return rtc::kOk;
}

rtc::HResult RegistrationService::DisableProfile(std::shared_ptr<rtc::Profile> profile) {
    std::shared_ptr<LinphoneProfile> ours;
    std::shared_ptr<linphone::Core> core;
    if (rtc::HResult result = Resolve(profile, &ours, &core); rtc::Failed(result)) {
        return result;
    }
    const bool active = IsActive(ours);
    // Refused while an unregistration is already under way, or when the profile is not active and
    // Attempt() is zero.
    if (ours->Disabling() || (!active && ours->Attempt() == 0)) {
        return rtc::kWrongState;
    }
    // Only a registrar that was asked (Registered or Registering) is waited on to confirm;
    // otherwise the unregistration ends locally at once.
    const bool registrarKnowsUs = active && (ours->State() == rtc::RegistrationState::Registered ||
                                             ours->State() == rtc::RegistrationState::Registering);
    ours->StartUnregistering();
    context_->WakeCore();
    // Unregistering is always reported first; the local branch then reports NotRegistered with
    // status 0 and ends the profile.
    Report(ours, rtc::RegistrationState::Unregistering, 0);
    if (registrarKnowsUs) {
        WatchDeadline(ours);
    } else {
        ours->SetState(rtc::RegistrationState::NotRegistered);
        Report(ours, rtc::RegistrationState::NotRegistered, 0);
        EndIfFinal(ours);
    }
    return rtc::kOk;
}

void RegistrationService::OnAccountState(const std::shared_ptr<linphone::Account>& account,
                                         linphone::RegistrationState state) {
    auto found = std::find_if(active_.begin(), active_.end(), [&account](const auto& profile) {
        return profile->Account() == account;
    });
    // Callbacks for profiles not in active_, and every callback while the network is down, are
    // dropped.
    if (found == active_.end() || !networkUp_) {
        return;
    }
    std::shared_ptr<LinphoneProfile> profile = *found;
    long statusCode = 0;
    // Ok and Cleared are reported as 200; a Failed with no error info keeps 0, which
    // IsRegistrarFailure counts as the registrar's fault.
    if (state == linphone::RegistrationState::Ok || state == linphone::RegistrationState::Cleared) {
        statusCode = 200;
    } else if (state == linphone::RegistrationState::Failed && account->getErrorInfo()) {
        statusCode = account->getErrorInfo()->getProtocolCode();
    }
    // Over TLS a refused certificate is reported as any other failure to reach the server.
    const bool certificateRefused = certificates_ && certificates_->TakeFailure();
    // A failure that comes with a refused certificate is reported as kUnverifiedServerCertificate
    // instead of the engine's code.
    if (state == linphone::RegistrationState::Failed && certificateRefused) {
        statusCode = rtc::kUnverifiedServerCertificate;
    }
    // When Follow returns nothing, neither Report nor EndIfFinal runs.
    if (auto next = profile->Follow(state, static_cast<int>(statusCode))) {
        Report(profile, *next, statusCode);
        EndIfFinal(profile);
    }
}

std::shared_ptr<linphone::Account> RegistrationService::AccountOf(
    const std::shared_ptr<rtc::Profile>& profile) {
    auto ours = std::dynamic_pointer_cast<LinphoneProfile>(profile);
    // Only active profiles yield an account, so calls cannot go out through a profile that has
    // ended or was never enabled.
    return ours && IsActive(ours) ? ours->Account() : nullptr;
}

void RegistrationService::NetworkGoing(bool lasting) {
    networkUp_ = false;
    // A brief loss, such as a change of address, leaves states untouched; a lasting one shows
    // Registered profiles as Registering, while disabling profiles are left to their
    // unregistration.
    if (!lasting) {
        return;
    }
    for (const auto& profile : active_) {
        if (!profile->Disabling() && profile->State() == rtc::RegistrationState::Registered) {
            profile->SetState(rtc::RegistrationState::Registering);
            Report(profile, rtc::RegistrationState::Registering, 0);
        }
    }
}

void RegistrationService::NetworkBack() {
    for (const auto& profile : active_) {
        // Every active profile registers again, disabling ones included, before callbacks are let
        // through again.
        profile->RegisterAgain();
    }
    networkUp_ = true;
    context_->WakeCore();
}

void RegistrationService::ForgetAll() {
    if (auto core = context_->Core()) {
        for (const auto& profile : active_) {
            // The engine forgets each profile without events, and active_ is cleared even without
            // a core, so no later callback or deadline finds these profiles.
            profile->Forget(*core);
        }
        context_->WakeCore();
    }
    active_.clear();
}

rtc::HResult RegistrationService::Resolve(const std::shared_ptr<rtc::Profile>& profile,
                                          std::shared_ptr<LinphoneProfile>* ours,
                                          std::shared_ptr<linphone::Core>* core) const {
    *ours = std::dynamic_pointer_cast<LinphoneProfile>(profile);
    *core = context_->Core();
    // A profile of another implementation gets kInvalidProfile even when there is no core.
    if (!*ours) {
        return rtc::kInvalidProfile;
    }
    return *core ? rtc::kOk : rtc::kNotInitialized;
}

bool RegistrationService::IsActive(const std::shared_ptr<LinphoneProfile>& profile) const {
    return std::find(active_.begin(), active_.end(), profile) != active_.end();
}

void RegistrationService::Report(const std::shared_ptr<LinphoneProfile>& profile,
                                 rtc::RegistrationState state, long statusCode) {
    dispatcher_->Raise(rtc::EventType::RegistrationStateChange,
                       std::make_shared<EngineRegistrationEvent>(state, statusCode, profile));
}

void RegistrationService::EndIfFinal(const std::shared_ptr<LinphoneProfile>& profile) {
    if (!IsFinalRegistrationState(profile->State())) {
        return;
    }
    if (auto core = context_->Core()) {
        profile->Forget(*core);
        context_->WakeCore();
    }
    // Removing the profile from active_ is what makes later callbacks and pending deadlines ignore
    // it.
    active_.erase(std::remove(active_.begin(), active_.end(), profile), active_.end());
}

void RegistrationService::WatchDeadline(const std::shared_ptr<LinphoneProfile>& profile) {
    std::weak_ptr<LinphoneProfile> watched = profile;
    const int attempt = profile->Attempt();
    // timerOwner_ is the timer's context object, so pending lambdas are dropped with the service
    // and `this` is never used after it is gone.
    QTimer::singleShot(
        context_->Options().registrationTimeout, &timerOwner_, [this, watched, attempt] {
            auto profile = watched.lock();
            // A deadline is stale when the profile is gone, a newer attempt has started, or the
            // profile has already ended.
            if (!profile || profile->Attempt() != attempt ||
                std::find(active_.begin(), active_.end(), profile) == active_.end()) {
                return;
            }
            // Without a network, the deadline re-arms for the same attempt instead of failing.
            if (!networkUp_ && !profile->Disabling()) {
                // Nothing can be sent without a network: the registration waits for it. A
                // logging off that cannot reach the registrar ends locally, as below.
                WatchDeadline(profile);
                return;
            }
            if (profile->State() == rtc::RegistrationState::Unregistering) {
                // The registrar never confirmed; locally the user is logged off all the same.
                profile->SetState(rtc::RegistrationState::NotRegistered);
                Report(profile, rtc::RegistrationState::NotRegistered, kRequestTimeoutCode);
            } else if (profile->State() != rtc::RegistrationState::Registered) {
                profile->SetState(rtc::RegistrationState::Error);
                Report(profile, rtc::RegistrationState::Error, kRequestTimeoutCode);
            }
            // Error and NotRegistered are final, so the profile leaves active_; a Registered one
            // stays.
            EndIfFinal(profile);
        });
}
