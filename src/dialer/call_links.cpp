#include "dialer/call_links.h"

#include "dialer/call_link_rules.h"
#include "dialer/dialer.h"
#include "platform/settings/settings_store.h"
#include "platform/shell/call_link_inbox.h"
#include "platform/ui/message_boxes.h"

CallLinks::CallLinks(DialerContext context) : context_(context) {
    if (ICallLinkInbox* inbox = context_.services.callLinks) {
        inbox->Watch([this](const QString& link) { Take(link); });
    }
}

CallLinks::~CallLinks() {
    // The inbox outlives the dialer: it must not call into it once it is gone.
    if (ICallLinkInbox* inbox = context_.services.callLinks) {
        inbox->Watch(nullptr);
    }
}

void CallLinks::Take(const QString& link) {
    context_.view.BringToFront();
    context_.state.minimisedByButton = false;
    const std::optional<QString> number = NumberOfCallLink(link);
    if (!number) {
        context_.services.messages->ShowMessage(QString::fromLatin1(kCallLinkRefused),
                                                IMessageBoxes::Icon::Warning);
        return;
    }
    context_.view.SetNumber(*number);
    context_.view.FocusNumberAtEnd();
    context_.dialer.selectField(FocusedField::Number);
    if (DialsAtOnce() && CanDialNow()) {
        context_.dialer.pickup();
    }
}

bool CallLinks::DialsAtOnce() const {
    const ISettingsStore* settings = context_.services.settings;
    return settings && SettingSaysYes(settings->Value(call_link_setting::kDialAtOnce));
}

// Anything else would have the call button answer a waiting call, or refuse with a box.
bool CallLinks::CanDialNow() const {
    const DialerState& state = context_.state;
    return state.isRegistered && state.networkReachable && state.callPhase == CallPhase::Idle;
}
