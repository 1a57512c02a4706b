#pragma once

#include <QString>
#include <linphone++/linphone.hh>
#include <memory>

#include "platform/rtc/rtc_client.h"

class SessionService;

// One call of the dialer: an outgoing one that AddParticipant starts, or an incoming one the
// engine reports. Its state follows the engine's call; every change is reported by the service.
class LinphoneSession final : public rtc::Session,
                              public std::enable_shared_from_this<LinphoneSession> {
  public:
    // An outgoing session that will call through `account`.
    LinphoneSession(std::weak_ptr<SessionService> service,
                    std::shared_ptr<linphone::Account> account);
    // An incoming session for `call`.
    LinphoneSession(std::weak_ptr<SessionService> service, std::shared_ptr<linphone::Call> call);

    rtc::HResult Answer() override;
    rtc::HResult Terminate(rtc::TerminateReason reason) override;
    rtc::HResult AddParticipant(const QString& address, const QString& name,
                                std::shared_ptr<rtc::Participant>* participant) override;
    rtc::HResult get_EnumerateParticipants(
        std::shared_ptr<rtc::ParticipantList>* participants) override;
    rtc::HResult get_State(rtc::SessionState* state) override;

    void AttachCall(std::shared_ptr<linphone::Call> call) { call_ = std::move(call); }
    // Moves to `state`, which the service then reports.
    void MoveTo(rtc::SessionState state) { state_ = state; }
    rtc::SessionState State() const { return state_; }

  private:
    std::weak_ptr<SessionService> service_;
    std::shared_ptr<linphone::Account> account_;
    std::shared_ptr<linphone::Call> call_;
    rtc::SessionState state_ = rtc::SessionState::Idle;
    QString remoteUri_;
};
