#include "telephony/session_states.h"

#include "mainwindow/control_ids.h"
#include "platform/sound/sound_player.h"
#include "platform/ui/message_boxes.h"
#include "telephony/call_records.h"
#include "telephony/dial_rules.h"

namespace {

constexpr int kFlashPeriodMs = 500;
constexpr int kDurationPeriodMs = 1000;

}  // namespace

SessionStates::SessionStates(DialerContext context, std::function<void()> queryBalance)
    : context_(context), queryBalance_(std::move(queryBalance)) {}

void SessionStates::HandleSessionStateChange(rtc::IRTCSessionStateChangeEvent& event) {
    rtc::SessionState sessionState{};
    if (rtc::Failed(event.get_State(&sessionState))) {
        return;
    }
    if (!AdoptSession(event)) {
        return;
    }
    switch (sessionState) {
        case rtc::SessionState::Idle:
            OnIdle();
            break;
        case rtc::SessionState::Incoming:
            OnIncoming();
            break;
        case rtc::SessionState::Answering:
            OnAnswering();
            break;
        case rtc::SessionState::InProgress:
            OnInProgress();
            break;
        case rtc::SessionState::Connected:
            OnConnected();
            break;
        case rtc::SessionState::Disconnected:
            // Another session ending while this call goes on (a second caller giving up, say)
            // must not show this call as ended: the window would lose its hold on it.
            if (!BelongsToAnotherCallDuringThisOne(event)) {
                OnDisconnected();
            }
            break;
        default:
            break;
    }
}

bool SessionStates::AdoptSession(rtc::IRTCSessionStateChangeEvent& event) {
    DialerState& state = context_.state;
    if (ConnectedOrCallingOut(state.callPhase)) {
        return true;
    }
    std::shared_ptr<rtc::IRTCSession> session;
    if (rtc::Failed(event.get_Session(&session))) {
        return false;
    }
    state.currentSession = session;
    return true;
}

bool SessionStates::BelongsToAnotherCallDuringThisOne(
    rtc::IRTCSessionStateChangeEvent& event) const {
    const DialerState& state = context_.state;
    if (!ConnectedOrCallingOut(state.callPhase) || !state.currentSession) {
        return false;
    }
    std::shared_ptr<rtc::IRTCSession> session;
    return rtc::Succeeded(event.get_Session(&session)) && session &&
           session != state.currentSession;
}

void SessionStates::OnIdle() {
    context_.view.SetEnabled(ctl::kAccountPageButton, true);
    context_.view.SetEnabled(ctl::kRedialButton, true);
    context_.view.SetText(ctl::kCallStatusLabel, QStringLiteral("Idle..."));
}

void SessionStates::OnIncoming() {
    DialerState& state = context_.state;
    IDialerView& view = context_.view;
    view.SetEnabled(ctl::kRedialButton, false);
    state.refusedByUser = false;
    if (ConnectedOrCallingOut(state.callPhase)) {
        return;
    }
    state.unansweredIncoming = true;
    state.missedCallLogged = false;
    if (state.minimisedByButton) {
        view.RestoreWindow();
        state.minimisedByButton = false;
    }
    state.flashTimerId = view.StartTimer(ctl::kFlashTimerId, kFlashPeriodMs);
    view.SetText(ctl::kDurationLabel, DurationText(0));
    view.SetText(ctl::kCallStatusLabel, QStringLiteral("Incoming..."));
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::Incoming);
    LookUpCaller();
}

void SessionStates::LookUpCaller() {
    DialerState& state = context_.state;
    IMessageBoxes& boxes = *context_.services.messages;
    std::shared_ptr<rtc::IRTCEnumParticipants> participants;
    if (!state.currentSession ||
        rtc::Failed(state.currentSession->get_EnumerateParticipants(&participants)) ||
        !participants) {
        boxes.ShowMessage(QStringLiteral("enumerate participant failed"),
                          IMessageBoxes::Icon::None);
        return;
    }
    std::shared_ptr<rtc::IRTCParticipant> participant;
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
    context_.view.SetText(ctl::kCallStatusLabel, QStringLiteral("Incoming...") + caller);
    state.callerNumber = caller;
}

void SessionStates::OnAnswering() {
    DialerState& state = context_.state;
    IDialerView& view = context_.view;
    view.SetEnabled(ctl::kRedialButton, false);
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::Answering);
    state.unansweredIncoming = false;
    state.answeredSinceHistory = true;
    if (!state.callerNumber.isEmpty()) {
        RecordCall(context_, CallLog::Received, state.callerNumber);
    }
    view.SetText(ctl::kCallStatusLabel, QStringLiteral("Answering..."));
    view.SetText(ctl::kDurationLabel, DurationText(0));
    view.StopTimer(ctl::kFlashTimerId);
    view.SetEnabled(ctl::kLoginButton, false);
}

void SessionStates::OnInProgress() {
    DialerState& state = context_.state;
    IDialerView& view = context_.view;
    view.SetEnabled(ctl::kRedialButton, false);
    view.SetText(ctl::kDurationLabel, DurationText(0));
    view.SetText(ctl::kCallStatusLabel, QStringLiteral("Inprogress..."));
    context_.services.sounds->Play(QStringLiteral("ring.wav"));
    view.SetEnabled(ctl::kLoginButton, false);
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::InProgress);
}

void SessionStates::OnConnected() {
    DialerState& state = context_.state;
    IDialerView& view = context_.view;
    view.SetEnabled(ctl::kRedialButton, false);
    view.SetText(ctl::kCallStatusLabel, QStringLiteral("Connected..."));
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::Connected);
    view.SetEnabled(ctl::kLoginButton, false);
    view.StopTimer(ctl::kFlashTimerId);
    state.durationSeconds = 0;
    state.durationTimerId = view.StartTimer(ctl::kDurationTimerId, kDurationPeriodMs);
}

void SessionStates::OnDisconnected() {
    DialerState& state = context_.state;
    IDialerView& view = context_.view;
    view.SetEnabled(ctl::kAccountPageButton, true);
    view.SetEnabled(ctl::kRedialButton, true);
    view.SetFocus(ctl::kNumberEdit);
    view.PlaceCaretAtEnd(ctl::kNumberEdit);
    // The flag stays set for the call history's choice of list; the record is written once.
    if (state.unansweredIncoming && !state.refusedByUser && !state.missedCallLogged) {
        RecordCall(context_, CallLog::Missed, state.callerNumber);
        state.missedCallLogged = true;
    }
    state.callPhase = NextCallPhase(state.callPhase, rtc::SessionState::Disconnected);
    view.SetText(ctl::kCallStatusLabel, QStringLiteral("Call Disconnected..."));
    view.SetText(ctl::kDurationLabel, QString());
    view.StopTimer(ctl::kDurationTimerId);
    view.SetEnabled(ctl::kLoginButton, true);
    queryBalance_();
}
