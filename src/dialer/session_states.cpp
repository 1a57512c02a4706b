#include "dialer/session_states.h"

#include "dialer/call_records.h"
#include "dialer/dial_rules.h"
#include "dialer/dialer.h"
#include "platform/sound/sound_player.h"
#include "platform/ui/message_boxes.h"

SessionStates::SessionStates(DialerContext context) : context_(context) {}

void SessionStates::HandleSessionStateChange(rtc::SessionEvent& event) {
    rtc::SessionState sessionState{};
    if (rtc::Failed(event.get_State(&sessionState))) {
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
            // Another session ending while this call goes on (a second caller giving up, say)
            // must not show this call as ended: the window would lose its hold on it.
            if (!BelongsToAnotherCallDuringThisOne(event)) {
                EnterDisconnected();
            }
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

bool SessionStates::BelongsToAnotherCallDuringThisOne(rtc::SessionEvent& event) const {
    const DialerState& state = context_.state;
    if (!ConnectedOrCallingOut(state.callPhase) || !state.currentSession) {
        return false;
    }
    std::shared_ptr<rtc::Session> session;
    return rtc::Succeeded(event.get_Session(&session)) && session &&
           session != state.currentSession;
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
    if (state.minimisedByButton) {
        view.RestoreWindow();
        state.minimisedByButton = false;
    }
    context_.dialer.startFlashing();
    view.ShowDuration(DurationText(0));
    view.ShowCallStatus(QStringLiteral("Incoming..."));
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::Incoming);
    LookUpCaller();
}

void SessionStates::LookUpCaller() {
    DialerState& state = context_.state;
    IMessageBoxes& boxes = *context_.services.messages;
    std::shared_ptr<rtc::ParticipantList> participants;
    if (!state.currentSession ||
        rtc::Failed(state.currentSession->get_EnumerateParticipants(&participants)) ||
        !participants) {
        boxes.ShowMessage(QStringLiteral("enumerate participant failed"),
                          IMessageBoxes::Icon::None);
        return;
    }
    std::shared_ptr<rtc::Participant> participant;
    if (participants->Next(1, &participant, nullptr) != rtc::kOk || !participant) {
        boxes.ShowMessage(QStringLiteral("get participant failed"), IMessageBoxes::Icon::None);
        return;
    }
    QString uri;
    if (rtc::Failed(participant->get_UserURI(&uri))) {
        boxes.ShowMessage(QStringLiteral("get user uri failed"), IMessageBoxes::Icon::None);
        return;
    }
    const QString caller = ReadableSipUser(SipUserPart(uri));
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
    context_.services.sounds->Play(QStringLiteral("ring.wav"));
    view.EnableLogin(false);
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::InProgress);
}

void SessionStates::EnterConnected() {
    DialerState& state = context_.state;
    DialerView& view = context_.view;
    view.EnableRedial(false);
    view.ShowCallStatus(QStringLiteral("Connected..."));
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::Connected);
    view.EnableLogin(false);
    context_.dialer.stopFlashing();
    context_.dialer.startCountingDuration();
}

void SessionStates::EnterDisconnected() {
    DialerState& state = context_.state;
    DialerView& view = context_.view;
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
    view.ShowCallStatus(QStringLiteral("Call Disconnected..."));
    view.ShowDuration(QString());
    context_.dialer.stopCountingDuration();
    view.EnableLogin(true);
    context_.dialer.refreshBalance();
}
