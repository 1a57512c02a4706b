/*
 * Maps each engine call state onto the dialer's session state, and gives a state only when it
 * changes what the dialer knows. Disconnected is final. The outgoing progress, ringing and
 * early-media states collapse into one InProgress. Connected is reported once after the ringing
 * phase, and again when a held call's media resumes.
 */
#include "platform/rtc/session_rules.h"

using rtc::SessionState;
using CallState = linphone::Call::State;

namespace {

bool IsBeforeConnection(SessionState state) {
    return state == SessionState::Incoming || state == SessionState::Answering ||
           state == SessionState::InProgress;
}

// `alreadyThere` is the caller's test for "the session is already past or at `next`"; when it
// holds, the move is swallowed.
std::optional<SessionState> Unless(bool alreadyThere, SessionState next) {
    return alreadyThere ? std::nullopt : std::optional(next);
}

}  // namespace

std::optional<SessionState> NextSessionState(SessionState current, CallState engine) {
    if (current == SessionState::Disconnected) {
        return std::nullopt;
    }
    switch (engine) {
        case CallState::IncomingReceived:
        case CallState::PushIncomingReceived:
            // Only an Idle session becomes Incoming, so a repeated or push-triggered
            // IncomingReceived for the same call gives nothing.
            return Unless(current != SessionState::Idle, SessionState::Incoming);
        case CallState::OutgoingProgress:
        case CallState::OutgoingRinging:
        case CallState::OutgoingEarlyMedia:
            return Unless(current != SessionState::Idle, SessionState::InProgress);
        case CallState::Connected:
            return Unless(!IsBeforeConnection(current), SessionState::Connected);
        case CallState::StreamsRunning:
            // Media starts after the connection, and again when the far end takes the call
            // off hold.
            return Unless(!IsBeforeConnection(current) && current != SessionState::Hold,
                          SessionState::Connected);
        case CallState::PausedByRemote:
            // Only a connected call goes on hold; a PausedByRemote while ringing or already on
            // hold gives nothing.
            return Unless(current != SessionState::Connected, SessionState::Hold);
        case CallState::Error:
        case CallState::End:
        case CallState::Released:
            // Error, End and Released each map to Disconnected, but the check at the top lets only
            // the first of them through, so a call ends once.
            return SessionState::Disconnected;
        default:
            return std::nullopt;
    }
}
