// The Option menu's commands of the main window.
#include "platform/ui/dialog_runner.h"
#include "ui/call_history_dialog.h"
#include "ui/control_ids.h"
#include "ui/dialer_window.h"
#include "ui/phone_book_dialog.h"

void DialerWindow::openPhoneBook() {
    PhoneBookDialog book(services_, this);
    if (services_.dialogs->Run(book) == QDialog::Accepted && !book.Number().isEmpty()) {
        SetNumber(book.Number());
        dialer_->pickup();
    }
}

void DialerWindow::openRecentCalls() {
    CallHistoryDialog history(services_, dialer_->takeOpeningHistoryTab(), this);
    connect(&history, &CallHistoryDialog::closing, dialer_.get(), &Dialer::stopFlashing);
    if (services_.dialogs->Run(history) == QDialog::Accepted && !history.Number().isEmpty()) {
        SetNumber(history.Number());
        PlaceCaretAtEnd(ctl::kNumberEdit);
        dialer_->pickup();
    }
}

void DialerWindow::runAudioWizard() {
    dialer_->runAudioWizard();
}

void DialerWindow::openCallHistoryPage() {
    dialer_->openPage(WebPage::CallHistory);
}
