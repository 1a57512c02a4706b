#pragma once

#include <QString>

#include "dialer/focused_field.h"
#include "platform/rtc/rtc_types.h"

// What the dialer asks of the window, by what the user is to see: the status lines, the balance,
// the faces of the login and hang-up buttons, the number and the other fields, the level bars
// and the window itself. The window decides which of its controls shows each.
class DialerView {
  public:
    virtual ~DialerView() = default;

    // The registration's status line: put on show (enabled and visible), and its text.
    virtual void RevealStatus() = 0;
    virtual void ShowStatus(const QString& text) = 0;
    // Whether the user can be called just now: registered, with a network.
    virtual void ShowRegistered(bool registered) = 0;
    // The call's status line and the duration line under the balance.
    virtual void ShowCallStatus(const QString& text) = 0;
    virtual void ShowDuration(const QString& text) = 0;
    // The balance line, put on show with `text`; or left blank (one space) after logging off.
    virtual void ShowBalance(const QString& text) = 0;
    virtual void BlankBalance() = 0;

    // The LOGOFF face and the hang-up button of the logged-in handset, LOGOFF taking the focus.
    virtual void ShowLoggedIn() = 0;
    // The LOGIN face over whatever LOGOFF showed, the plain hang-up button, no placeholder text.
    virtual void ShowLoggedOut() = 0;
    // The LOGIN face in place of LOGOFF, at once.
    virtual void ShowLoginFace() = 0;
    // The user name and password fields take typing again.
    virtual void EnableCredentialFields() = 0;
    virtual void EnableLogin(bool enabled) = 0;
    virtual void EnableRedial(bool enabled) = 0;
    virtual void EnableAccountPage(bool enabled) = 0;

    // The number to call.
    virtual QString Number() const = 0;
    virtual void SetNumber(const QString& text) = 0;
    // The number takes the focus, its caret where it was; or with the caret after its last
    // character, scrolled into view.
    virtual void FocusNumber() = 0;
    virtual void FocusNumberAtEnd() = 0;

    // The fields the keypad, Back and Clear type into before a call.
    virtual QString FieldText(FocusedField field) const = 0;
    virtual void SetFieldText(FocusedField field, const QString& text) = 0;
    virtual void FocusField(FocusedField field) = 0;
    // Where the field's selection starts, or its caret when nothing is selected.
    virtual int FieldCaret(FocusedField field) const = 0;
    virtual void SetFieldCaret(FocusedField field, int position) = 0;

    // The audio level of the speaker or the microphone, on a scale set once.
    virtual void SetLevelRange(rtc::AudioDevice device, int minimum, int maximum) = 0;
    virtual void ShowLevel(rtc::AudioDevice device, int level) = 0;

    // The window asks for the user's attention, once per tick of its flashing: its title turns
    // over (drawn inverted, then plain again on the next tick); and is drawn plain when the
    // flashing stops.
    virtual void Flash() = 0;
    virtual void StopFlash() = 0;
    // The window comes back from the task bar; goes there.
    virtual void RestoreWindow() = 0;
    virtual void Minimise() = 0;
    // The window comes back from the task bar if it was there, above the other windows, with the
    // focus.
    virtual void BringToFront() = 0;
    // The window is minimised or hidden: the user does not see it.
    virtual bool OutOfSight() const = 0;
};
