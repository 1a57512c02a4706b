#include <gtest/gtest.h>

#include "dialer/call_phase.h"
#include "support/enum_names.h"

namespace {

using enum CallPhase;
using rtc::SessionState;

TEST(CallPhase, FollowsTheSessionStatesOfTheCallTheWindowFollows) {
    const struct {
        CallPhase from;
        SessionState reported;
        CallPhase to;
    } cases[] = {
        // The usual lives of a call.
        {Idle, SessionState::InProgress, CallingOut},
        {CallingOut, SessionState::Connected, Connected},
        {Connected, SessionState::Disconnected, Idle},
        {Idle, SessionState::Incoming, RingingIn},
        {RingingIn, SessionState::Answering, Answering},
        {Answering, SessionState::Connected, Connected},
        {RingingIn, SessionState::Disconnected, Idle},
        // A second caller while a call is up is not announced.
        {Connected, SessionState::Incoming, Connected},
        {CallingOut, SessionState::Incoming, CallingOut},
        // A caller adopted while the last answer was under way waits again.
        {Answering, SessionState::Incoming, RingingIn},
        // Only a waiting call is being answered.
        {Idle, SessionState::Answering, Idle},
        {Connected, SessionState::Answering, Connected},
        // A call placed as a caller was announced: both are taken for under way.
        {RingingIn, SessionState::InProgress, CallingOutWhileRingingIn},
        {Answering, SessionState::InProgress, CallingOutWhileRingingIn},
        {CallingOutWhileRingingIn, SessionState::Incoming, CallingOutWhileRingingIn},
        {CallingOutWhileRingingIn, SessionState::Connected, Connected},
        {CallingOutWhileRingingIn, SessionState::Disconnected, Idle},
        {Connected, SessionState::InProgress, CallingOut},
        // While a number is dialled, a caller is announced, and an ending reported is an
        // earlier call's: the one dialled has no session yet.
        {Dialling, SessionState::Incoming, RingingIn},
        {Dialling, SessionState::Disconnected, Dialling},
        // States without actions.
        {Connected, SessionState::Hold, Connected},
        {RingingIn, SessionState::Idle, RingingIn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextCallPhase(c.from, c.reported), c.to)
            << Name(c.from).toStdString() << " + " << rtc::Name(c.reported).toStdString();
    }
}

TEST(CallPhase, OnceTheNumberIsDialledItsCallIsSetUpUnlessACallerTookThePhase) {
    const struct {
        CallPhase from;
        bool placed;
        CallPhase to;
    } cases[] = {
        {Dialling, true, CallingOut},
        {Dialling, false, Idle},
        // A caller announced during the tones, who gave up or still waits.
        {Idle, true, CallingOut},
        {RingingIn, true, RingingIn},
        {RingingIn, false, RingingIn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhaseAfterDialling(c.from, c.placed), c.to)
            << Name(c.from).toStdString() << (c.placed ? " placed" : " not placed");
    }
}

}  // namespace
