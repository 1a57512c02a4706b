#include "dialer/call_control.h"

#include "dialer/call_records.h"
#include "dialer/dial_rules.h"
#include "dialer/dialer.h"
#include "platform/clock.h"
#include "platform/sound/sound_player.h"
#include "platform/ui/message_boxes.h"

namespace {

constexpr int kPreviewSlotMs = 100;

}  // namespace

CallControl::CallControl(DialerContext context) : context_(context) {}

void CallControl::Pickup() {
    DialerState& state = context_.state;
    if (state.callPhase == CallPhase::Connected) {
        return;
    }
    if (IncomingCallWaits(state.callPhase)) {
        AnswerIncoming();
        return;
    }
    IMessageBoxes& boxes = *context_.services.messages;
    const QString text = context_.view.Number();
    if (!state.networkReachable) {
        boxes.ShowMessage(QStringLiteral("No network. Please check your connection."),
                          IMessageBoxes::Icon::None);
        return;
    }
    if (!state.isRegistered) {
        boxes.ShowMessage(QStringLiteral("You are not registered"), IMessageBoxes::Icon::None);
        return;
    }
    if (text.isEmpty()) {
        boxes.ShowMessage(QStringLiteral("Enter number to call"), IMessageBoxes::Icon::None);
        return;
    }
    PlayDialPreview(text);
    if (text.size() > kDialStringMaxChars) {
        boxes.ShowMessage(QStringLiteral("Sip url too long."), IMessageBoxes::Icon::None);
        return;
    }
    PlaceCall(text);
    state.lastDialled = text;
    state.durationSeconds = 0;
}

void CallControl::AnswerIncoming() {
    DialerState& state = context_.state;
    state.lastResult = rtc::kOk;
    if (state.currentSession) {
        state.lastResult = state.currentSession->Answer();
    }
}

void CallControl::PlayDialPreview(const QString& text) {
    for (const int digit : DialPreviewSlots(text)) {
        if (digit >= 0 && digit <= 9) {
            context_.services.sounds->Play(QStringLiteral("Dtmf-%1.wav").arg(digit));
        }
        context_.services.clock->Sleep(kPreviewSlotMs);
    }
}

int CallControl::PlaceCall(const QString& dialString) {
    const QString boxText = context_.view.Number();
    // The invitation leaves before the record is written: the far end does not wait on a file.
    const std::optional<QString> failure = InviteCallee(dialString);
    if (!boxText.isEmpty()) {
        RecordCall(context_, CallLog::Dialled, boxText);
    }
    if (failure) {
        if (!failure->isEmpty()) {
            context_.services.messages->ShowMessage(*failure, IMessageBoxes::Icon::None);
        }
        return -1;
    }
    return 0;
}

std::optional<QString> CallControl::InviteCallee(const QString& dialString) {
    DialerState& state = context_.state;
    const QString callee = CalleeUri(dialString, state.sipDomainCopy);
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
    Pickup();
}

void CallControl::HangUp() {
    DialerState& state = context_.state;
    context_.services.sounds->Play(QStringLiteral("Dtmf-1.wav"));
    if (ConnectedOrCallingOut(state.callPhase) && state.currentSession) {
        state.lastResult = state.currentSession->Terminate(rtc::TerminateReason::Normal);
    }
    if (!IncomingCallWaits(state.callPhase)) {
        return;
    }
    state.history.refusedSinceHistory = true;
    if (state.currentSession) {
        state.history.refusedByUser = true;
        state.currentSession->Terminate(rtc::TerminateReason::Busy);
    }
    context_.dialer.stopFlashing();
    RecordCall(context_, CallLog::Received, state.callerNumber);
}
