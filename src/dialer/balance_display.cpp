#include "dialer/balance_display.h"

#include "account/balance.h"
#include "platform/ui/message_boxes.h"

void RefreshBalance(DialerContext& context) {
    const Credentials& login = context.state.credentials;
    const BalanceOutcome outcome =
        QueryBalance(*context.services.http, context.services.provider.accountService,
                     login.userName, login.password);
    for (const QString& message : outcome.messages) {
        context.services.messages->ShowMessage(message, IMessageBoxes::Icon::None);
    }
    if (outcome.balanceText) {
        context.view.ShowBalance(*outcome.balanceText);
    }
}
