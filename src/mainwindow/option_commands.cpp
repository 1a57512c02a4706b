// The Option menu's commands of the main window.
#include "account/web_page_commands.h"
#include "data/call_log_dlg.h"
#include "data/phone_book_dlg.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/tavro_softphone_dlg.h"
#include "platform/ui/dialog_runner.h"
#include "telephony/call_control.h"

void CTavroSoftPhoneDlg::OnPhoneBookCommand() {
    CPhoneBook book(services_, this);
    if (services_.dialogs->Run(book) == ctl::kResultOk && !book.Number().isEmpty()) {
        SetText(ctl::kNumberEdit, book.Number());
        calls_->OnPickup();
    }
}

void CTavroSoftPhoneDlg::OnRecentCallCommand() {
    CCallLog history(context_, this);
    if (services_.dialogs->Run(history) == ctl::kResultOk && !history.Number().isEmpty()) {
        SetText(ctl::kNumberEdit, history.Number());
        PlaceCaretAtEnd(ctl::kNumberEdit);
        calls_->OnPickup();
    }
}

void CTavroSoftPhoneDlg::OnAudioWizardCommand() {
    if (state.rtcClient) {
        state.lastResult = state.rtcClient->InvokeTuningWizard();
    }
}

void CTavroSoftPhoneDlg::OnCallHistoryCommand() {
    OpenWebPage(context_, WebPage::CallHistory);
}
