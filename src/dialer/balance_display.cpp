/*
 * Refresh numbers each balance query and keeps its request in underWay_ until the answer arrives.
 * Show then drops that request and shows only the answer whose number is still latest_. Blank
 * raises latest_ without starting a query, so any answer still under way is ignored.
 */
#include "dialer/balance_display.h"

#include "account/balance.h"
#include "dialer/dialer.h"
#include "platform/ui/message_boxes.h"

BalanceDisplay::BalanceDisplay(DialerContext context) : context_(context) {}

BalanceDisplay::~BalanceDisplay() = default;

void BalanceDisplay::Refresh() {
    const Credentials& login = context_.state.credentials;
    const QueryNumber query = ++latest_;
    underWay_[query] = context_.services.http->StartGet(
        BalanceUrl(context_.services.provider.accountService, login.userName, login.password),
        kBalanceAnswerMaxBytes, context_.dialer,
        [this, query](const HttpGetResult& answer) { Show(query, answer); });
}

void BalanceDisplay::Blank() {
    ++latest_;
    context_.view.BlankBalance();
}

void BalanceDisplay::Show(QueryNumber query, const HttpGetResult& answer) {
    // The request is erased first, so even a stale answer frees its entry.
    underWay_.erase(query);
    if (query != latest_) {
        return;
    }
    const BalanceOutcome outcome = BalanceOutcomeOf(answer);
    for (const QString& message : outcome.messages) {
        context_.services.messages->ShowMessage(message, IMessageBoxes::Icon::None);
    }
    if (outcome.balanceText) {
        context_.view.ShowBalance(*outcome.balanceText);
    }
}
