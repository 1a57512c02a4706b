#include "dialer/network_presence.h"

#include "dialer/dialer.h"

NetworkPresence::NetworkPresence(DialerContext context) : context_(context) {}

NetworkPresence::~NetworkPresence() {
    // The watches outlive the dialer: they must not call into it once it is gone.
    if (context_.services.network) {
        context_.services.network->Watch(nullptr);
    }
    if (context_.services.sleep) {
        context_.services.sleep->Watch(nullptr);
    }
}

void NetworkPresence::Start() {
    if (INetworkWatch* network = context_.services.network) {
        network->Watch([this](NetworkChange change) { HandleNetworkChange(change); });
        if (!network->Reachable()) {
            HandleNetworkChange(NetworkChange::Lost);
        }
    }
    if (ISleepWatch* sleep = context_.services.sleep) {
        sleep->Watch([this] { HandleResume(); });
    }
}

void NetworkPresence::HandleNetworkChange(NetworkChange change) {
    DialerState& state = context_.state;
    state.networkReachable = change != NetworkChange::Lost;
    if (state.rtcClient) {
        state.rtcClient->put_NetworkReachable(state.networkReachable);
    }
    if (!state.networkReachable) {
        context_.view.RevealStatus();
        context_.view.ShowStatus(QString::fromLatin1(kNoNetworkStatus));
    } else if (!state.isRegistered) {
        // Logged in, the engine's registration says "Ready to call..." again; logged off,
        // nothing is left to say.
        context_.view.ShowStatus(QString());
    }
    context_.dialer.showRegistration();
}

void NetworkPresence::HandleResume() {
    // Asleep, the registrar may have let the registration lapse and the addresses may have
    // changed; the engine's own refresh would come only when its timer runs out.
    if (context_.state.networkReachable && context_.state.rtcClient) {
        context_.state.rtcClient->put_NetworkReachable(true);
    }
}
