/*
 * Runs one dialer call over a liblinphone call. An outgoing session starts with an account and
 * gets its call through the service's Invite; an incoming one starts with the engine's call and
 * its remote URI. Answer and Terminate act on the call and then wake the core, while the service
 * applies state changes through MoveTo. The service is held only weakly, so any action after it is
 * gone returns kNotInitialized.
 */
#include "platform/rtc/linphone_session.h"

#include "platform/rtc/linphone_participants.h"
#include "platform/rtc/session_service.h"

namespace {

// These are the states of an incoming call still ringing here, including one announced by push and
// one already playing early media. Answer accepts only these, and Terminate declines them.
bool IsWaitingForAnswer(linphone::Call::State state) {
    return state == linphone::Call::State::IncomingReceived ||
           state == linphone::Call::State::PushIncomingReceived ||
           state == linphone::Call::State::IncomingEarlyMedia;
}

// Busy maps to Busy and Timeout to NotAnswered; every other reason maps to Declined.
linphone::Reason RefusalFor(rtc::TerminateReason reason) {
    switch (reason) {
        case rtc::TerminateReason::Busy:
            return linphone::Reason::Busy;
        case rtc::TerminateReason::Timeout:
            return linphone::Reason::NotAnswered;
        default:
            return linphone::Reason::Declined;
    }
}

}  // namespace

LinphoneSession::LinphoneSession(std::weak_ptr<SessionService> service,
                                 std::shared_ptr<linphone::Account> account)
    : service_(std::move(service)), account_(std::move(account)) {}

LinphoneSession::LinphoneSession(std::weak_ptr<SessionService> service,
                                 std::shared_ptr<linphone::Call> call)
    : service_(std::move(service)),
      call_(std::move(call)),
      remoteUri_(QString::fromStdString(call_->getRemoteAddress()->asStringUriOnly())) {}

rtc::HResult LinphoneSession::Answer() {
    auto service = service_.lock();
    if (!service || !service->Core()) {
        return rtc::kNotInitialized;
    }
    // Both the session's state and the engine's call state must show an unanswered incoming call.
    if (state_ != rtc::SessionState::Incoming || !call_ || !IsWaitingForAnswer(call_->getState())) {
        return rtc::kWrongState;
    }
    // Reported before accepting: the engine reports the connection from inside accept().
    service->Report(shared_from_this(), rtc::SessionState::Answering, 0);
    const linphone::Status status = call_->accept();
    // The core is woken whether or not accept succeeded; any nonzero status becomes kFail.
    service->WakeCore();
    return status == 0 ? rtc::kOk : rtc::kFail;
}

rtc::HResult LinphoneSession::Terminate(rtc::TerminateReason reason) {
    auto service = service_.lock();
    if (!service || !service->Core()) {
        return rtc::kNotInitialized;
    }
    // A session that was never invited has no call, and a disconnected one cannot be ended again.
    if (!call_ || state_ == rtc::SessionState::Disconnected) {
        return rtc::kWrongState;
    }
    // A call that rings here is refused; any other ends with BYE, or CANCEL while it rings there.
    const linphone::Status status = IsWaitingForAnswer(call_->getState())
                                        ? call_->decline(RefusalFor(reason))
                                        : call_->terminate();
    service->WakeCore();
    return status == 0 ? rtc::kOk : rtc::kFail;
}

rtc::HResult LinphoneSession::AddParticipant(const QString& address, const QString& /*name*/,
                                             std::shared_ptr<rtc::Participant>* participant) {
    if (participant == nullptr) {
        return rtc::kPointer;
    }
    auto service = service_.lock();
    auto core = service ? service->Core() : nullptr;
    if (!core) {
        return rtc::kNotInitialized;
    }
    // Only a fresh outgoing session may invite, and only once: no call yet, still Idle, and an
    // account to call through.
    if (call_ || state_ != rtc::SessionState::Idle || !account_) {
        return rtc::kWrongState;
    }
    std::shared_ptr<linphone::Address> remote = address.startsWith("sip:", Qt::CaseInsensitive)
                                                    ? core->createAddress(address.toStdString())
                                                    : nullptr;
    if (!remote || remote->getDomain().empty()) {
        return rtc::kInvalidSipUrl;
    }
    // remoteUri_ is set before Invite runs, so it stays set even when Invite fails.
    remoteUri_ = QString::fromStdString(remote->asStringUriOnly());
    if (!service->Invite(shared_from_this(), account_, remote)) {
        return rtc::kFail;
    }
    *participant = std::make_shared<LinphoneParticipant>(remoteUri_);
    return rtc::kOk;
}

rtc::HResult LinphoneSession::get_EnumerateParticipants(
    std::shared_ptr<rtc::ParticipantList>* participants) {
    if (participants == nullptr) {
        return rtc::kPointer;
    }
    // The list holds zero or one participant; it stays empty until a remote URI is known.
    std::vector<std::shared_ptr<rtc::Participant>> remote;
    if (!remoteUri_.isEmpty()) {
        remote.push_back(std::make_shared<LinphoneParticipant>(remoteUri_));
    }
    *participants = std::make_shared<ParticipantEnumeration>(std::move(remote));
    return rtc::kOk;
}

rtc::HResult LinphoneSession::get_State(rtc::SessionState* state) {
    if (state == nullptr) {
        return rtc::kPointer;
    }
    *state = state_;
    return rtc::kOk;
}
