// The main window's side of the dialer's view: which controls show what the dialer asks for.
#include "ui/control_ids.h"
#include "ui/dialer_controls.h"
#include "ui/dialer_window.h"
#include "ui/skin/level_bar.h"
#include "ui/skin/skin_edit.h"
#include "ui/skin/title_flash.h"
#include "ui/tray_icon.h"

// Sets both enabled and visible; either one alone would leave the label hidden or greyed.
void DialerWindow::RevealStatus() {
    SetEnabled(ctl::kStatusLabel, true);
    SetVisible(ctl::kStatusLabel, true);
}

// The tray tooltip follows the status line; tray_ is null where no tray icon was made, and then
// only the label changes.
void DialerWindow::ShowStatus(const QString& text) {
    SetText(ctl::kStatusLabel, text);
    if (tray_) {
        tray_->ShowStatus(text);
    }
}

void DialerWindow::ShowRegistered(bool registered) {
    if (tray_) {
        tray_->ShowRegistered(registered);
    }
}

void DialerWindow::ShowCallStatus(const QString& text) {
    SetText(ctl::kCallStatusLabel, text);
}

void DialerWindow::ShowDuration(const QString& text) {
    SetText(ctl::kDurationLabel, text);
}

// Made visible before writing, since BlankBalance changes only the text.
void DialerWindow::ShowBalance(const QString& text) {
    SetVisible(ctl::kBalanceLabel, true);
    SetText(ctl::kBalanceLabel, text);
}

// Writes a single space rather than an empty string, and leaves the label's visibility as it is.
void DialerWindow::BlankBalance() {
    SetText(ctl::kBalanceLabel, QStringLiteral(" "));
}

// Swaps login for logoff and the plain hangup button for the logged-in one, which alone joins the
// tab order; focus goes to logoff.
void DialerWindow::ShowLoggedIn() {
    SetVisible(ctl::kLogoffButton, true);
    SetVisible(ctl::kLoginButton, false);
    SetVisible(ctl::kHangupLoggedInButton, true);
    SetVisible(ctl::kHangupButton, false);
    SetTabStop(ctl::kHangupLoggedInButton, true);
    SetFocus(ctl::kLogoffButton);
}

// Reverses ShowLoggedIn except for the logoff button, which it leaves as it is; ShowLoginFace
// hides it. The placeholder label is also cleared.
void DialerWindow::ShowLoggedOut() {
    SetText(ctl::kPlaceholderLabel, QString());
    SetVisible(ctl::kLoginButton, true);
    SetVisible(ctl::kHangupLoggedInButton, false);
    SetVisible(ctl::kHangupButton, true);
    SetTabStop(ctl::kHangupLoggedInButton, false);
}

void DialerWindow::ShowLoginFace() {
    SetVisible(ctl::kLoginButton, true);
    SetVisible(ctl::kLogoffButton, false);
}

void DialerWindow::EnableCredentialFields() {
    SetEnabled(ctl::kUserNameEdit, true);
    SetEnabled(ctl::kPasswordEdit, true);
}

void DialerWindow::EnableLogin(bool enabled) {
    SetEnabled(ctl::kLoginButton, enabled);
}

void DialerWindow::EnableRedial(bool enabled) {
    SetEnabled(ctl::kRedialButton, enabled);
}

void DialerWindow::EnableAccountPage(bool enabled) {
    SetEnabled(ctl::kAccountPageButton, enabled);
}

QString DialerWindow::Number() const {
    return Text(ctl::kNumberEdit);
}

void DialerWindow::SetNumber(const QString& text) {
    SetText(ctl::kNumberEdit, text);
}

void DialerWindow::FocusNumber() {
    SetFocus(ctl::kNumberEdit);
}

// The caret is placed after focusing, so it ends at the end of the text once the edit has focus.
void DialerWindow::FocusNumberAtEnd() {
    SetFocus(ctl::kNumberEdit);
    PlaceCaretAtEnd(ctl::kNumberEdit);
}

QString DialerWindow::FieldText(FocusedField field) const {
    return Text(EditOfField(field));
}

void DialerWindow::SetFieldText(FocusedField field, const QString& text) {
    SetText(EditOfField(field), text);
}

void DialerWindow::FocusField(FocusedField field) {
    SetFocus(EditOfField(field));
}

// Returns the selection's start when text is selected, else the cursor; for "abc" with "bc"
// selected that is 1. It returns 0 when the field's control is not a SkinEdit.
int DialerWindow::FieldCaret(FocusedField field) const {
    const auto* edit = ControlAs<SkinEdit>(EditOfField(field));
    if (!edit) {
        return 0;
    }
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

// Does nothing when the field's control is not a SkinEdit.
void DialerWindow::SetFieldCaret(FocusedField field, int position) {
    if (auto* edit = ControlAs<SkinEdit>(EditOfField(field))) {
        edit->setCursorPosition(position);
    }
}

// The device picks its level bar; where it has none, nothing changes.
void DialerWindow::SetLevelRange(rtc::AudioDevice device, int minimum, int maximum) {
    if (auto* bar = ControlAs<LevelBar>(LevelBarOf(device))) {
        bar->setRange(minimum, maximum);
    }
}

void DialerWindow::ShowLevel(rtc::AudioDevice device, int level) {
    if (auto* bar = ControlAs<LevelBar>(LevelBarOf(device))) {
        bar->setValue(level);
    }
}

// Each call turns the title over once, so repeated calls make it alternate; StopFlash returns it
// to plain.
void DialerWindow::Flash() {
    titleFlash_->TurnOver();
}

void DialerWindow::StopFlash() {
    titleFlash_->ShowPlain();
}

void DialerWindow::RestoreWindow() {
    showNormal();
}

void DialerWindow::Minimise() {
    showMinimized();
}

// showNormal undoes minimising first, so that raise and activateWindow act on a window that is
// shown.
void DialerWindow::BringToFront() {
    showNormal();
    raise();
    activateWindow();
}

// True when minimised or not visible at all.
bool DialerWindow::OutOfSight() const {
    return isMinimized() || !isVisible();
}
