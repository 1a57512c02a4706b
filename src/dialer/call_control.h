#pragma once

#include <QString>
#include <optional>

#include "dialer/dialer_context.h"
#include "platform/rtc/rtc_client.h"

// The call button, redial and the hang-up buttons: placing a call to the number box, answering
// the waiting call, ending or refusing a call.
class CallControl {
  public:
    explicit CallControl(DialerContext context);

    // Does nothing while connected, answers a waiting call, or places a call to the number box.
    void Pickup();
    void Redial();
    // Ends a ringing or connected call, or refuses the waiting one with busy.
    void HangUp();

    // Plays the digit tones of `text`, one slot every 100 ms.
    void PlayDialPreview(const QString& text);
    // Creates the session and invites the callee, then writes the dialled record. 0 or -1.
    int PlaceCall(const QString& dialString);

  private:
    void AnswerIncoming();
    // Nothing when the callee is invited; otherwise the message to show, if any.
    std::optional<QString> InviteCallee(const QString& dialString);

    DialerContext context_;
};
