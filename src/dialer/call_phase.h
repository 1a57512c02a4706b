#pragma once

#include "platform/rtc/rtc_types.h"

// Where the dialer's call stands. Pickup, Hangup, the keypad and the log-off decide by it; the
// session states the engine reports move it.
enum class CallPhase {
    Idle,
    // The user dialled: the number's tones play, and the call is placed when they end.
    Dialling,
    // An outgoing call is being set up or rings at the far end.
    CallingOut,
    // An announced incoming call waits to be answered or refused.
    RingingIn,
    // The user answered the incoming call; it is not connected yet.
    Answering,
    Connected,
    // An outgoing call's first state was handled after an incoming call had been announced (the
    // user dialled as the call came in): the dialer follows the outgoing call, while Pickup and
    // Hangup still take the incoming one for waiting.
    CallingOutWhileRingingIn,
};

// A call is connected or an outgoing call rings: the keypad sends DTMF, Hangup ends the call
// normally, and the sessions of other calls are neither adopted nor announced.
bool ConnectedOrCallingOut(CallPhase phase);
// An incoming call waits or is being answered: Pickup answers it and Hangup refuses it.
bool IncomingCallWaits(CallPhase phase);

// The phase after the engine reports `reported` for the session the dialer follows (or adopts).
// A disconnection ends the phase, whether it belongs to another call is decided before, except
// while dialling: the call being dialled has no session yet, so the ending is an earlier call's.
CallPhase NextCallPhase(CallPhase current, rtc::SessionState reported);

// The phase once the dialled number's tones have played and the call was placed, or could not
// be: the call is being set up from then on, before the engine first reports it, so that Pickup
// places no second call meanwhile. A caller announced during the tones keeps the phase theirs.
CallPhase PhaseAfterDialling(CallPhase current, bool placed);
