// The Option menu's commands of the main window.
#include "mainwindow/call_log_dlg.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/phone_book_dlg.h"
#include "mainwindow/tavro_softphone_dlg.h"
#include "platform/ui/dialog_runner.h"

// Only an OK with a chosen number puts that number in the number field and dials it at once
// through pickup.
void CTavroSoftPhoneDlg::OnPhoneBookCommand() {
    CPhoneBook book(services_, this);
    if (services_.dialogs->Run(book) == ctl::kResultOk && !book.Number().isEmpty()) {
        SetNumber(book.Number());
        dialer_->pickup();
    }
}

// Closing the call log stops the window flashing. As with the phone book, an OK with a number
// dials it, after the caret is put behind the number.
void CTavroSoftPhoneDlg::OnRecentCallCommand() {
    CCallLog history(services_, dialer_->takeOpeningHistoryTab(), this);
    connect(&history, &CCallLog::closing, dialer_.get(), &Dialer::stopFlashing);
    if (services_.dialogs->Run(history) == ctl::kResultOk && !history.Number().isEmpty()) {
        SetNumber(history.Number());
        PlaceCaretAtEnd(ctl::kNumberEdit);
        dialer_->pickup();
    }
}

void CTavroSoftPhoneDlg::OnAudioWizardCommand() {
    dialer_->runAudioWizard();
}

void CTavroSoftPhoneDlg::OnCallHistoryCommand() {
    dialer_->openPage(WebPage::CallHistory);
}
