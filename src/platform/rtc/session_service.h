#pragma once

#include <linphone++/linphone.hh>
#include <map>
#include <memory>

#include "platform/rtc/engine_context.h"
#include "platform/rtc/event_dispatcher.h"
#include "platform/rtc/linphone_session.h"

// Keeps the dialer's sessions matched with the engine's calls: places outgoing calls, takes in
// incoming ones as the listen mode allows, and reports every session state change as an event
// that names its session.
class SessionService final : public std::enable_shared_from_this<SessionService> {
  public:
    SessionService(std::shared_ptr<EngineContext> context,
                   std::shared_ptr<EventDispatcher> dispatcher);

    std::shared_ptr<linphone::Core> Core() const { return context_->Core(); }
    // A session asked the core for something it sends on its next iteration.
    void WakeCore() { context_->WakeCore(); }
    void SetListenMode(rtc::ListenMode mode) { listenMode_ = mode; }

    std::shared_ptr<LinphoneSession> CreateOutgoing(std::shared_ptr<linphone::Account> account);
    // Calls `remote` for `session` through `account`; null when the engine refuses.
    std::shared_ptr<linphone::Call> Invite(const std::shared_ptr<LinphoneSession>& session,
                                           const std::shared_ptr<linphone::Account>& account,
                                           const std::shared_ptr<linphone::Address>& remote);
    void Report(const std::shared_ptr<LinphoneSession>& session, rtc::SessionState state,
                long statusCode);

    // The engine's call changed.
    void OnCallState(const std::shared_ptr<linphone::Call>& call, linphone::Call::State state);
    // Before the core stops: the sessions let go of their calls (the application may keep its
    // sessions longer than the engine lives).
    void ReleaseAll();

  private:
    std::shared_ptr<LinphoneSession> SessionFor(const std::shared_ptr<linphone::Call>& call,
                                                linphone::Call::State state);

    std::shared_ptr<EngineContext> context_;
    std::shared_ptr<EventDispatcher> dispatcher_;
    std::map<const void*, std::shared_ptr<LinphoneSession>> sessions_;  // by the engine's call
    std::shared_ptr<LinphoneSession> inviting_;  // the session whose call is being placed
    rtc::ListenMode listenMode_ = rtc::ListenMode::None;
};
