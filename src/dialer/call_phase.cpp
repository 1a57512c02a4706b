/*
 * Stateless rules for the call phase: predicates that group phases, and the phase that follows an
 * engine report or the end of the dialled tones.
 */
#include "dialer/call_phase.h"

bool ConnectedOrCallingOut(CallPhase phase) {
    return phase == CallPhase::Connected || phase == CallPhase::CallingOut ||
           phase == CallPhase::CallingOutWhileRingingIn;
}

bool IncomingCallWaits(CallPhase phase) {
    return phase == CallPhase::RingingIn || phase == CallPhase::Answering ||
           phase == CallPhase::CallingOutWhileRingingIn;
}

CallPhase NextCallPhase(CallPhase current, rtc::SessionState reported) {
    switch (reported) {
        case rtc::SessionState::Incoming:
            // A second caller during a call is not announced.
            return ConnectedOrCallingOut(current) ? current : CallPhase::RingingIn;
        // Only a RingingIn call becomes Answering; any other phase stays as it is.
        case rtc::SessionState::Answering:
            return current == CallPhase::RingingIn ? CallPhase::Answering : current;
        case rtc::SessionState::InProgress:
            // Example: RingingIn plus InProgress gives CallingOutWhileRingingIn, so the waiting
            // caller is kept; Idle gives CallingOut.
            return IncomingCallWaits(current) ? CallPhase::CallingOutWhileRingingIn
                                              : CallPhase::CallingOut;
        case rtc::SessionState::Connected:
            return CallPhase::Connected;
        case rtc::SessionState::Disconnected:
            return current == CallPhase::Dialling ? current : CallPhase::Idle;
        default:
            return current;
    }
}

CallPhase PhaseAfterDialling(CallPhase current, bool placed) {
    // A phase the engine changed during the tones, such as RingingIn, is kept whether or not the
    // call was placed.
    if (current != CallPhase::Dialling && current != CallPhase::Idle) {
        return current;
    }
    return placed ? CallPhase::CallingOut : CallPhase::Idle;
}
