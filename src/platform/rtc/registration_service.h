#pragma once

#include <QObject>
#include <linphone++/linphone.hh>
#include <memory>
#include <vector>

#include "platform/rtc/certificate_failure_watch.h"
#include "platform/rtc/engine_context.h"
#include "platform/rtc/event_dispatcher.h"
#include "platform/rtc/linphone_profile.h"

// The provisioning side of the client: turns provisioning documents into profiles, registers and
// unregisters them, and reports every change of their registration as an event. A registrar
// that stays silent makes the registration fail after the engine's registration time-out.
class RegistrationService final : public rtc::Provisioning {
  public:
    RegistrationService(std::shared_ptr<EngineContext> context,
                        std::shared_ptr<EventDispatcher> dispatcher);
    ~RegistrationService() override;
    RegistrationService(const RegistrationService&) = delete;
    RegistrationService& operator=(const RegistrationService&) = delete;

    rtc::HResult CreateProfile(const QString& provisioningXml,
                               std::shared_ptr<rtc::Profile>* profile) override;
    rtc::HResult EnableProfile(std::shared_ptr<rtc::Profile> profile, long registerFlags) override;
    rtc::HResult DisableProfile(std::shared_ptr<rtc::Profile> profile) override;

    // The engine's registration of `account` changed.
    void OnAccountState(const std::shared_ptr<linphone::Account>& account,
                        linphone::RegistrationState state);
    // The account calls of `profile` go out with; null when it is not enabled.
    std::shared_ptr<linphone::Account> AccountOf(const std::shared_ptr<rtc::Profile>& profile);
    // The network is going away: the registrations are kept to be won back once it is there
    // again, and with `lasting` (a loss, not a change of address) reported as being won back.
    void NetworkGoing(bool lasting);
    // The network is there again: every kept registration is sent anew.
    void NetworkBack();
    // Before the core stops: unregisters every profile, without events.
    void ForgetAll();

  private:
    // The profile as the engine made it, with the running core; or the failure to report.
    rtc::HResult Resolve(const std::shared_ptr<rtc::Profile>& profile,
                         std::shared_ptr<LinphoneProfile>* ours,
                         std::shared_ptr<linphone::Core>* core) const;
    bool IsActive(const std::shared_ptr<LinphoneProfile>& profile) const;
    void Report(const std::shared_ptr<LinphoneProfile>& profile, rtc::RegistrationState state,
                long statusCode);
    void EndIfFinal(const std::shared_ptr<LinphoneProfile>& profile);
    void WatchDeadline(const std::shared_ptr<LinphoneProfile>& profile);

    std::shared_ptr<EngineContext> context_;
    std::shared_ptr<EventDispatcher> dispatcher_;
    std::vector<std::shared_ptr<LinphoneProfile>> active_;
    // False between NetworkGoing and NetworkBack: what the engine then reports of its
    // registrations is its giving them up for want of a network, not the registrar's answer.
    bool networkUp_ = true;
    QObject timerOwner_;  // pending time-outs die with the service
    // Over TLS only: watching the engine's log costs it a little on every line.
    std::shared_ptr<CertificateFailureWatch> certificates_;
};
