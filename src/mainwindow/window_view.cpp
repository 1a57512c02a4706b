// The main window's side of the dialer's view: which controls show what the dialer asks for.
#include <QApplication>

#include "mainwindow/control_ids.h"
#include "mainwindow/dialer_controls.h"
#include "mainwindow/tavro_softphone_dlg.h"
#include "skin/tavro_edit.h"
#include "skin/tavro_progress_bar.h"

// The label is both enabled and shown, because a visible but disabled label still draws greyed
// out.
void CTavroSoftPhoneDlg::RevealStatus() {
    SetEnabled(ctl::kStatusLabel, true);
    SetVisible(ctl::kStatusLabel, true);
}

void CTavroSoftPhoneDlg::ShowStatus(const QString& text) {
    SetText(ctl::kStatusLabel, text);
}

void CTavroSoftPhoneDlg::ShowCallStatus(const QString& text) {
    SetText(ctl::kCallStatusLabel, text);
}

void CTavroSoftPhoneDlg::ShowDuration(const QString& text) {
    SetText(ctl::kDurationLabel, text);
}

// The label is made visible on every new balance, so a balance shown after a hidden label appears.
void CTavroSoftPhoneDlg::ShowBalance(const QString& text) {
    SetVisible(ctl::kBalanceLabel, true);
    SetText(ctl::kBalanceLabel, text);
}

// Blanks the balance with one space and leaves the label's visibility as it is.
void CTavroSoftPhoneDlg::BlankBalance() {
    SetText(ctl::kBalanceLabel, QStringLiteral(" "));
}

// LOGOFF takes LOGIN's place, the logged-in hangup button replaces the plain one, and focus moves
// to LOGOFF.
void CTavroSoftPhoneDlg::ShowLoggedIn() {
    SetVisible(ctl::kLogoffButton, true);
    SetVisible(ctl::kLoginButton, false);
    SetVisible(ctl::kHangupLoggedInButton, true);
    SetVisible(ctl::kHangupButton, false);
    SetFocus(ctl::kLogoffButton);
}

// LOGOFF is left as it is; ShowLoginFace is what hides it.
void CTavroSoftPhoneDlg::ShowLoggedOut() {
    SetText(ctl::kPlaceholderLabel, QString());
    SetVisible(ctl::kLoginButton, true);
    SetVisible(ctl::kHangupLoggedInButton, false);
    SetVisible(ctl::kHangupButton, true);
}

void CTavroSoftPhoneDlg::ShowLoginFace() {
    SetVisible(ctl::kLoginButton, true);
    SetVisible(ctl::kLogoffButton, false);
}

void CTavroSoftPhoneDlg::EnableCredentialFields() {
    SetEnabled(ctl::kUserNameEdit, true);
    SetEnabled(ctl::kPasswordEdit, true);
}

void CTavroSoftPhoneDlg::EnableLogin(bool enabled) {
    SetEnabled(ctl::kLoginButton, enabled);
}

void CTavroSoftPhoneDlg::EnableRedial(bool enabled) {
    SetEnabled(ctl::kRedialButton, enabled);
}

void CTavroSoftPhoneDlg::EnableAccountPage(bool enabled) {
    SetEnabled(ctl::kAccountPageButton, enabled);
}

QString CTavroSoftPhoneDlg::Number() const {
    return Text(ctl::kNumberEdit);
}

void CTavroSoftPhoneDlg::SetNumber(const QString& text) {
    SetText(ctl::kNumberEdit, text);
}

void CTavroSoftPhoneDlg::FocusNumber() {
    SetFocus(ctl::kNumberEdit);
}

// Focus comes first and then the caret goes after the last character, so typing continues the
// number.
void CTavroSoftPhoneDlg::FocusNumberAtEnd() {
    SetFocus(ctl::kNumberEdit);
    PlaceCaretAtEnd(ctl::kNumberEdit);
}

// The field methods below reach their edit through EditOfField.
QString CTavroSoftPhoneDlg::FieldText(FocusedField field) const {
    return Text(EditOfField(field));
}

void CTavroSoftPhoneDlg::SetFieldText(FocusedField field, const QString& text) {
    SetText(EditOfField(field), text);
}

void CTavroSoftPhoneDlg::FocusField(FocusedField field) {
    SetFocus(EditOfField(field));
}

// With a selection, the start of the selection is reported. With characters 2 to 4 of "12345"
// selected, the result is 2 wherever the cursor sits. The result is 0 when the field's control is
// not a CTavroEdit.
int CTavroSoftPhoneDlg::FieldCaret(FocusedField field) const {
    const auto* edit = ControlAs<CTavroEdit>(EditOfField(field));
    if (!edit) {
        return 0;
    }
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

// Nothing happens when the field's control is not a CTavroEdit.
void CTavroSoftPhoneDlg::SetFieldCaret(FocusedField field, int position) {
    if (auto* edit = ControlAs<CTavroEdit>(EditOfField(field))) {
        edit->setCursorPosition(position);
    }
}

// A device whose LevelBarOf control is not a progress bar is ignored, here and in ShowLevel.
void CTavroSoftPhoneDlg::SetLevelRange(rtc::AudioDevice device, int minimum, int maximum) {
    if (auto* bar = ControlAs<CTavroProgressBar>(LevelBarOf(device))) {
        bar->setRange(minimum, maximum);
    }
}

void CTavroSoftPhoneDlg::ShowLevel(rtc::AudioDevice device, int level) {
    if (auto* bar = ControlAs<CTavroProgressBar>(LevelBarOf(device))) {
        bar->setValue(level);
    }
}

// QApplication::alert with no duration flashes the window's taskbar entry until the window is
// activated.
void CTavroSoftPhoneDlg::Flash() {
    QApplication::alert(this);
}

void CTavroSoftPhoneDlg::RestoreWindow() {
    showNormal();
}

void CTavroSoftPhoneDlg::Minimise() {
    showMinimized();
}
