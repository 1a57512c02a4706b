#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "dialer/dialer_context.h"
#include "platform/rtc/rtc_client.h"

// The call button, redial and the hang-up buttons: placing a call to the number box, answering
// the waiting call, ending or refusing a call.
class CallControl {
  public:
    explicit CallControl(DialerContext context);

    // Answers a waiting call, or dials the number box: its tones play, one at every beat of the
    // dialler's preview timer, and the call is placed when they end. Does nothing while a call is
    // up or the user's own is being dialled or set up.
    void Pickup();
    void Redial();
    // Ends a ringing or connected call, or refuses the waiting one with busy; a number still
    // being dialled is not called.
    void HangUp();

    // One beat of the preview timer: the next digit's tone, or the call once all have played.
    void PlayNextPreviewSlot();
    // Stops the tones of the number being dialled: no call is placed and nothing is recorded.
    void CancelDialling();

  private:
    // The number being dialled and the tones of its preview, as far as they have played.
    struct DialPreview {
        QString number;
        QList<int> tones;  // a digit a slot; one out of 0..9 plays nothing
        qsizetype played = 0;
    };

    void AnswerIncoming();
    void StartDialling(const QString& number);
    void FinishDialling();
    // Invites the callee, then writes the dialled record; false (after saying why) on failure.
    bool PlaceCall(const QString& dialString);
    // Nothing when the callee is invited; otherwise the message to show, if any.
    std::optional<QString> InviteCallee(const QString& dialString);

    DialerContext context_;
    std::optional<DialPreview> dialling_;
};
