#pragma once

#include "dialer/dialer_state.h"
#include "dialer/dialer_view.h"
#include "platform/platform_services.h"

class Dialer;

// What every behaviour unit works on: the dialer (through which the units reach each other), its
// state, the window's view of it and the platform.
struct DialerContext {
    Dialer& dialer;
    DialerState& state;
    DialerView& view;
    const PlatformServices& services;
};
