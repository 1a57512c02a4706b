#pragma once

#include "platform/platform_services.h"
#include "telephony/dialer_state.h"
#include "telephony/dialer_view.h"

// What every behaviour unit works on: the window's state, the window itself and the platform.
struct DialerContext {
    DialerState& state;
    IDialerView& view;
    const PlatformServices& services;
};
