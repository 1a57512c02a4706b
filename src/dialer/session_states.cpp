#include "dialer/session_states.h"

#include "dialer/call_records.h"
#include "dialer/dial_rules.h"
#include "dialer/dialer.h"
#include "platform/sound/sound_player.h"
#include "platform/ui/message_boxes.h"

namespace {

// Played while an outgoing call rings at the far end, until it is answered, refused or ends.
const QString kRingbackSound = QStringLiteral("ring.wav");

// The caller of a session as the window shows it, or why it could not be read.
struct CallerLookup {
    QString caller;
    QString failure;  // the message that says which read failed; empty when none did
};

CallerLookup LookUpCallerOf(const std::shared_ptr<rtc::Session>& session) {
    std::shared_ptr<rtc::ParticipantList> participants;
    if (!session || rtc::Failed(session->get_EnumerateParticipants(&participants)) ||
        !participants) {
        return {.caller = QString(), .failure = QStringLiteral("enumerate participant failed")};
    }
    std::shared_ptr<rtc::Participant> participant;
    if (participants->Next(1, &participant, nullptr) != rtc::kOk || !participant) {
        return {.caller = QString(), .failure = QStringLiteral("get participant failed")};
    }
    QString uri;
    if (rtc::Failed(participant->get_UserURI(&uri))) {
        return {.caller = QString(), .failure = QStringLiteral("get user uri failed")};
    }
    return {.caller = ReadableSipUser(SipUserPart(uri)), .failure = QString()};
}

long EndedStatusCode(rtc::SessionEvent& event) {
    long statusCode = 0;
    return rtc::Succeeded(event.get_StatusCode(&statusCode)) ? statusCode : 0;
}

}  // namespace

SessionStates::SessionStates(DialerContext context) : context_(context) {}

void SessionStates::HandleSessionStateChange(rtc::SessionEvent& event) {
    rtc::SessionState sessionState{};
    if (rtc::Failed(event.get_State(&sessionState))) {
        return;
    }
    // The window follows one call at a time. Another caller is turned away as it arrives, and
    // nothing else another session reports (that caller's end, say) touches the call followed.
    if (const auto other = SessionOfAnotherCallDuringThisOne(event)) {
        if (sessionState == rtc::SessionState::Incoming) {
            RefuseAsBusy(other);
        }
        return;
    }
    if (!AdoptSession(event)) {
        return;
    }
    switch (sessionState) {
        case rtc::SessionState::Idle:
            EnterIdle();
            break;
        case rtc::SessionState::Incoming:
            EnterIncoming();
            break;
        case rtc::SessionState::Answering:
            EnterAnswering();
            break;
        case rtc::SessionState::InProgress:
            EnterInProgress();
            break;
        case rtc::SessionState::Connected:
            EnterConnected();
            break;
        case rtc::SessionState::Disconnected:
            EnterDisconnected(EndedStatusCode(event));
            break;
        default:
            break;
    }
}

bool SessionStates::AdoptSession(rtc::SessionEvent& event) {
    DialerState& state = context_.state;
    if (ConnectedOrCallingOut(state.callPhase)) {
        return true;
    }
    std::shared_ptr<rtc::Session> session;
    if (rtc::Failed(event.get_Session(&session))) {
        return false;
    }
    state.currentSession = session;
    return true;
}

std::shared_ptr<rtc::Session> SessionStates::SessionOfAnotherCallDuringThisOne(
    rtc::SessionEvent& event) const {
    const DialerState& state = context_.state;
    // A call rings in, is being answered, is being dialled, set up or is up.
    if (state.callPhase == CallPhase::Idle) {
        return nullptr;
    }
    std::shared_ptr<rtc::Session> session;
    if (rtc::Failed(event.get_Session(&session)) || !session) {
        return nullptr;
    }
    // While the number's tones play no session is the call yet: the one kept is the last call's.
    const bool followed = state.callPhase != CallPhase::Dialling && session == state.currentSession;
    return followed ? nullptr : session;
}

void SessionStates::RefuseAsBusy(const std::shared_ptr<rtc::Session>& session) {
    // Whether the lookup fails or not, the caller is told busy and the call is logged as missed
    // without a word to the user, who is busy with the call on the screen.
    const QString caller = LookUpCallerOf(session).caller;
    session->Terminate(rtc::TerminateReason::Busy);
    RecordCall(context_, CallLog::Missed, caller);
}

void SessionStates::EnterIdle() {
    context_.view.EnableAccountPage(true);
    context_.view.EnableRedial(true);
    context_.view.ShowCallStatus(QStringLiteral("Idle..."));
}

void SessionStates::EnterIncoming() {
    DialerState& state = context_.state;
    DialerView& view = context_.view;
    view.EnableRedial(false);
    state.history.refusedByUser = false;
    if (ConnectedOrCallingOut(state.callPhase)) {
        return;
    }
    state.history.unansweredIncoming = true;
    state.missedCallLogged = false;
    // Asked before the window is brought back: a restore the desktop refuses or delays must not
    // cost the user the notification.
    const bool outOfSight = view.OutOfSight();
    if (state.minimisedByButton) {
        view.RestoreWindow();
        state.minimisedByButton = false;
    }
    context_.dialer.startFlashing();
    view.ShowDuration(DurationText(0));
    view.ShowCallStatus(QStringLiteral("Incoming..."));
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::Incoming);
    const CallerLookup lookup = LookUpCallerOf(state.currentSession);
    if (outOfSight) {
        context_.dialer.notifyIncomingCall(lookup.caller);
    }
    ShowCaller(lookup.caller, lookup.failure);
}

void SessionStates::ShowCaller(const QString& caller, const QString& failure) {
    DialerState& state = context_.state;
    if (!failure.isEmpty()) {
        context_.services.messages->ShowMessage(failure, IMessageBoxes::Icon::None);
        return;
    }
    context_.view.ShowCallStatus(QStringLiteral("Incoming...") + caller);
    state.callerNumber = caller;
}

void SessionStates::EnterAnswering() {
    DialerState& state = context_.state;
    DialerView& view = context_.view;
    view.EnableRedial(false);
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::Answering);
    state.history.unansweredIncoming = false;
    state.history.answeredSinceHistory = true;
    if (!state.callerNumber.isEmpty()) {
        RecordCall(context_, CallLog::Received, state.callerNumber);
    }
    view.ShowCallStatus(QStringLiteral("Answering..."));
    view.ShowDuration(DurationText(0));
    context_.dialer.stopFlashing();
    view.EnableLogin(false);
}

void SessionStates::EnterInProgress() {
    DialerState& state = context_.state;
    DialerView& view = context_.view;
    view.EnableRedial(false);
    view.ShowDuration(DurationText(0));
    view.ShowCallStatus(QStringLiteral("Inprogress..."));
    context_.services.sounds->Play(kRingbackSound);
    view.EnableLogin(false);
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::InProgress);
}

void SessionStates::EnterConnected() {
    DialerState& state = context_.state;
    DialerView& view = context_.view;
    view.EnableRedial(false);
    context_.services.sounds->StopIfPlaying(kRingbackSound);
    view.ShowCallStatus(QStringLiteral("Connected..."));
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::Connected);
    view.EnableLogin(false);
    context_.dialer.stopFlashing();
    context_.dialer.startCountingDuration();
}

void SessionStates::EnterDisconnected(long statusCode) {
    DialerState& state = context_.state;
    DialerView& view = context_.view;
    context_.services.sounds->StopIfPlaying(kRingbackSound);
    view.EnableAccountPage(true);
    view.EnableRedial(true);
    view.FocusNumberAtEnd();
    // The flag stays set for the call history's choice of list; the record is written once.
    if (state.history.unansweredIncoming && !state.history.refusedByUser &&
        !state.missedCallLogged) {
        RecordCall(context_, CallLog::Missed, state.callerNumber);
        state.missedCallLogged = true;
    }
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::Disconnected);
    view.ShowCallStatus(statusCode == rtc::kMediaNotEncrypted
                            ? QStringLiteral("The call could not be encrypted")
                            : QStringLiteral("Call Disconnected..."));
    view.ShowDuration(QString());
    context_.dialer.stopCountingDuration();
    view.EnableLogin(true);
    context_.dialer.refreshBalance();
}
