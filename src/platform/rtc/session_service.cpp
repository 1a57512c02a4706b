/*
 * Matches the dialer's sessions to the engine's calls, keyed by the call's raw pointer, and turns
 * each engine call state change into a SessionStateChange event. Outgoing calls go through Invite,
 * which sets inviting_ for the length of the engine call so that states reported from inside it
 * find their session. Incoming calls are adopted in SessionFor when the listen mode allows, or
 * declined. A call's entry goes on Released, and ReleaseAll detaches every call before the core
 * stops.
 */
#include "platform/rtc/session_service.h"

#include "platform/rtc/engine_events.h"
#include "platform/rtc/session_rules.h"

namespace {

// The far end answered without the encryption the provider makes mandatory. The engine ends
// such a call itself, before any media flows; it reports it connected first, and then ended
// for no reason it names.
bool FarEndRefusedEncryption(linphone::Call& call, MediaEncryption required) {
    if (required != MediaEncryption::Mandatory) {
        return false;
    }
    auto remote = call.getRemoteParams();
    // Without remote parameters the far end is not taken as refusing encryption.
    return remote && remote->getMediaEncryption() == linphone::MediaEncryption::None;
}

// Only a disconnection carries a code: kMediaNotEncrypted when the far end refused mandatory
// encryption, else the SIP code from the call's error info, or 0 when there is none.
long StatusCodeOf(linphone::Call& call, rtc::SessionState state, MediaEncryption required) {
    if (state != rtc::SessionState::Disconnected) {
        return 0;
    }
    if (FarEndRefusedEncryption(call, required)) {
        return rtc::kMediaNotEncrypted;
    }
    if (!call.getErrorInfo()) {
        return 0;
    }
    return call.getErrorInfo()->getProtocolCode();
}

}  // namespace

SessionService::SessionService(std::shared_ptr<EngineContext> context,
                               std::shared_ptr<EventDispatcher> dispatcher)
    : context_(std::move(context)), dispatcher_(std::move(dispatcher)) {}

std::shared_ptr<LinphoneSession> SessionService::CreateOutgoing(
    std::shared_ptr<linphone::Account> account) {
    return std::make_shared<LinphoneSession>(weak_from_this(), std::move(account));
}

std::shared_ptr<linphone::Call> SessionService::Invite(
    const std::shared_ptr<LinphoneSession>& session,
    const std::shared_ptr<linphone::Account>& account,
    const std::shared_ptr<linphone::Address>& remote) {
    auto core = Core();
    if (!core) {
        return nullptr;
    }
    core->setDefaultAccount(account);
    auto params = core->createCallParams(nullptr);
    params->enableVideo(false);
    // The engine reports the first states of the call from inside the invitation.
    inviting_ = session;
    std::shared_ptr<linphone::Call> call = core->inviteAddressWithParams(remote, params);
    // Cleared at once, so after the invitation returns an unknown outgoing call is no longer
    // adopted by this session.
    inviting_.reset();
    context_->WakeCore();
    if (call) {
        session->AttachCall(call);
        // The call may already be present when SessionFor adopted it during the invitation;
        // emplace then leaves that entry as it is.
        sessions_.emplace(call->cPtr(), session);
    }
    return call;
}

void SessionService::Report(const std::shared_ptr<LinphoneSession>& session,
                            rtc::SessionState state, long statusCode) {
    // The session moves before the event is raised, so a handler that reads the session sees the
    // new state.
    session->MoveTo(state);
    dispatcher_->Raise(rtc::EventType::SessionStateChange,
                       std::make_shared<EngineSessionEvent>(state, statusCode, session));
}

void SessionService::OnCallState(const std::shared_ptr<linphone::Call>& call,
                                 linphone::Call::State state) {
    std::shared_ptr<LinphoneSession> session = SessionFor(call, state);
    if (!session) {
        return;
    }
    const MediaEncryption required = context_->Options().mediaEncryption;
    // The engine reports such a call Connected before ending it; that Connected is suppressed, so
    // the dialer sees only the later Disconnected with kMediaNotEncrypted.
    const bool endingUnencrypted =
        state == linphone::Call::State::Connected && FarEndRefusedEncryption(*call, required);
    if (auto next = NextSessionState(session->State(), state); next && !endingUnencrypted) {
        Report(session, *next, StatusCodeOf(*call, *next, required));
    }
    // The entry is removed after the report, so the Disconnected derived from Released still finds
    // its session.
    if (state == linphone::Call::State::Released) {
        session->AttachCall(nullptr);
        sessions_.erase(call->cPtr());
    }
}

void SessionService::ReleaseAll() {
    for (const auto& entry : sessions_) {
        entry.second->AttachCall(nullptr);
    }
    sessions_.clear();
}

std::shared_ptr<LinphoneSession> SessionService::SessionFor(
    const std::shared_ptr<linphone::Call>& call, linphone::Call::State state) {
    if (auto known = sessions_.find(call->cPtr()); known != sessions_.end()) {
        return known->second;
    }
    if (inviting_ && call->getDir() == linphone::Call::Dir::Outgoing) {
        inviting_->AttachCall(call);
        sessions_.emplace(call->cPtr(), inviting_);
        return inviting_;
    }
    if (state != linphone::Call::State::IncomingReceived) {
        return nullptr;
    }
    if (listenMode_ == rtc::ListenMode::None) {
        // With ListenMode::None, the default, an incoming call is declined and never reported to
        // the dialer.
        call->decline(linphone::Reason::Declined);
        return nullptr;
    }
    auto session = std::make_shared<LinphoneSession>(weak_from_this(), call);
    sessions_.emplace(call->cPtr(), session);
    return session;
}
