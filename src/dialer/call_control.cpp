/*
 * Drives outgoing and incoming calls through the shared DialerState. Pickup either answers a
 * waiting call or starts dialling. StartDialling sets the phase to Dialling and starts the
 * dialer's preview timer, each beat calls PlayNextPreviewSlot for one tone, and after the last
 * tone FinishDialling places and records the call. CancelDialling and HangUp stop the preview
 * early; HangUp also terminates a connected call or refuses a waiting one with busy. The phase
 * after dialling comes from PhaseAfterDialling, given whether a call was placed.
 */
#include "dialer/call_control.h"

#include "dialer/call_records.h"
#include "dialer/dial_rules.h"
#include "dialer/dialer.h"
#include "platform/sound/sound_player.h"
#include "platform/ui/message_boxes.h"

CallControl::CallControl(DialerContext context) : context_(context) {}

void CallControl::Pickup() {
    DialerState& state = context_.state;
    if (IncomingCallWaits(state.callPhase)) {
        // The user takes the caller instead of the number still being dialled.
        CancelDialling();
        AnswerIncoming();
        return;
    }
    // One call at a time: a call is connected, or the user's own is being dialled or set up.
    if (state.callPhase != CallPhase::Idle || dialling_) {
        return;
    }
    IMessageBoxes& boxes = *context_.services.messages;
    const QString text = context_.view.Number();
    if (!state.isRegistered) {
        boxes.ShowMessage(QStringLiteral("You are not registered"), IMessageBoxes::Icon::None);
        return;
    }
    if (text.isEmpty()) {
        boxes.ShowMessage(QStringLiteral("Enter number to call"), IMessageBoxes::Icon::None);
        return;
    }
    StartDialling(text);
}

void CallControl::AnswerIncoming() {
    DialerState& state = context_.state;
    // lastResult is set to kOk first, so with no session the answer counts as succeeded rather
    // than keeping an older error.
    state.lastResult = rtc::kOk;
    if (state.currentSession) {
        state.lastResult = state.currentSession->Answer();
    }
}

void CallControl::StartDialling(const QString& number) {
    context_.state.callPhase = CallPhase::Dialling;
    dialling_ = DialPreview{number, DialPreviewSlots(number)};
    context_.dialer.startDialPreview();
    PlayNextPreviewSlot();
}

void CallControl::PlayNextPreviewSlot() {
    if (!dialling_) {
        return;
    }
    // Checked before a tone is taken, so the beat after the last tone places the call: a number of
    // 3 tones takes 4 beats.
    if (dialling_->played == dialling_->tones.size()) {
        FinishDialling();
        return;
    }
    const int digit = dialling_->tones[dialling_->played++];
    // Slots outside 0..9 pass a beat silently, which keeps a pause in the preview.
    if (digit >= 0 && digit <= 9) {
        context_.services.sounds->Play(QStringLiteral("Dtmf-%1.wav").arg(digit));
    }
}

void CallControl::CancelDialling() {
    if (!dialling_) {
        return;
    }
    context_.dialer.stopDialPreview();
    dialling_.reset();
    context_.state.callPhase = PhaseAfterDialling(context_.state.callPhase, false);
}

void CallControl::FinishDialling() {
    context_.dialer.stopDialPreview();
    const QString number = dialling_->number;
    dialling_.reset();
    DialerState& state = context_.state;
    // The length check runs only once the tones have played, so an over-long number is refused
    // after its whole preview.
    if (number.size() > kDialStringMaxChars) {
        state.callPhase = PhaseAfterDialling(state.callPhase, false);
        context_.services.messages->ShowMessage(QStringLiteral("Sip url too long."),
                                                IMessageBoxes::Icon::None);
        return;
    }
    // The phase stays Dialling while a failure is shown: Pickup places nothing meanwhile.
    const bool placed = PlaceCall(number);
    state.callPhase = PhaseAfterDialling(state.callPhase, placed);
    // Kept even when placing failed, so Redial can try the same number again.
    state.lastDialled = number;
    state.durationSeconds = 0;
}

bool CallControl::PlaceCall(const QString& dialString) {
    // The invitation leaves before the record is written: the far end does not wait on a file.
    const std::optional<QString> failure = InviteCallee(dialString);
    RecordCall(context_, CallLog::Dialled, dialString);
    // An empty failure text, returned when there is no RTC client, fails the call without a
    // message.
    if (failure && !failure->isEmpty()) {
        context_.services.messages->ShowMessage(*failure, IMessageBoxes::Icon::None);
    }
    return !failure;
}

std::optional<QString> CallControl::InviteCallee(const QString& dialString) {
    DialerState& state = context_.state;
    const QString callee = CalleeUri(dialString, state.sipDomainCopy);
    // The previous session is dropped first, so no earlier session stays current after a failure.
    state.currentSession.reset();
    if (!state.rtcClient) {
        return QString();
    }
    std::shared_ptr<rtc::Session> session;
    state.lastResult = state.rtcClient->CreateSession(rtc::SessionType::PcToPc, QString(),
                                                      state.currentProfile, 0, &session);
    state.currentSession = session;
    if (state.lastResult != rtc::kOk) {
        return QStringLiteral("New sesion creation failed. :-(");
    }
    std::shared_ptr<rtc::Participant> participant;
    state.lastResult = session->AddParticipant(callee, QString(), &participant);
    state.currentParticipant = participant;
    if (state.lastResult != rtc::kOk) {
        return QStringLiteral("Participant couldn't be add to session");
    }
    return std::nullopt;
}

void CallControl::Redial() {
    if (context_.state.lastDialled.isEmpty()) {
        return;
    }
    context_.view.SetNumber(context_.state.lastDialled);
    // Pickup reads the number from the view, so the last dialled number is put into the box first.
    Pickup();
}

void CallControl::HangUp() {
    DialerState& state = context_.state;
    // The tone plays on every hang-up, whatever the phase.
    context_.services.sounds->Play(QStringLiteral("Dtmf-1.wav"));
    CancelDialling();
    if (ConnectedOrCallingOut(state.callPhase) && state.currentSession) {
        state.lastResult = state.currentSession->Terminate(rtc::TerminateReason::Normal);
    }
    if (!IncomingCallWaits(state.callPhase)) {
        return;
    }
    // A refusal is marked even with no session; refusedByUser is set only when there is a session
    // to end with Busy.
    state.history.refusedSinceHistory = true;
    if (state.currentSession) {
        state.history.refusedByUser = true;
        state.currentSession->Terminate(rtc::TerminateReason::Busy);
    }
    context_.dialer.stopFlashing();
    // The refused call is recorded as received, under the caller's number.
    RecordCall(context_, CallLog::Received, state.callerNumber);
}
