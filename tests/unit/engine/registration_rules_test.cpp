/*
 * Tests NextRegistrationState. It takes the registration's progress, the engine's registration
 * state and the SIP status code, and returns the state to move to, or nullopt to stay where it is.
 */
#include <gtest/gtest.h>

#include "platform/rtc/registration_rules.h"

namespace {

using Engine = linphone::RegistrationState;
using rtc::RegistrationState;

struct RuleCase {
    const char* what;
    RegistrationProgress progress;
    Engine engine;
    int statusCode;
    std::optional<RegistrationState> next;
};

TEST(RegistrationRules, ALostRegistrationIsWonBackUnlessTheCredentialsAreRefused) {
    // In these cases the third field tells a registration that once succeeded from a first
    // attempt. The second field is set only while logging off.
    const RegistrationProgress registered{RegistrationState::Registered, false, true};
    const RegistrationProgress winningBack{RegistrationState::Registering, false, true};
    const RegistrationProgress firstAttempt{RegistrationState::Registering, false, false};
    // Read across the table: after success, a timeout or a 503 starts winning back, while 401 or
    // 403 logs off. On a first attempt, a timeout gives Error and 403 gives Rejected. The engine
    // giving up ends in LoggedOff or Error, and a failure while logging off ends in NotRegistered.
    const RuleCase cases[] = {
        {"refresh unanswered", registered, Engine::Failed, 408, RegistrationState::Registering},
        {"refresh refused by a failing registrar", registered, Engine::Failed, 503,
         RegistrationState::Registering},
        {"refresh refused for the credentials", registered, Engine::Failed, 403,
         RegistrationState::LoggedOff},
        {"retry unanswered again", winningBack, Engine::Failed, 408, std::nullopt},
        {"retry under way", winningBack, Engine::Progress, 0, std::nullopt},
        {"registrar back", winningBack, Engine::Ok, 200, RegistrationState::Registered},
        {"registrar back but refusing", winningBack, Engine::Failed, 401,
         RegistrationState::LoggedOff},
        {"engine gave up winning back", winningBack, Engine::None, 0, RegistrationState::LoggedOff},
        {"first attempt unanswered", firstAttempt, Engine::Failed, 408, RegistrationState::Error},
        {"first attempt refused", firstAttempt, Engine::Failed, 403, RegistrationState::Rejected},
        {"first attempt given up", firstAttempt, Engine::None, 0, RegistrationState::Error},
        {"refresh that stands", registered, Engine::Ok, 200, std::nullopt},
        {"logging off while winning back",
         {RegistrationState::Unregistering, true, true},
         Engine::Failed,
         408,
         RegistrationState::NotRegistered},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NextRegistrationState(c.progress, c.engine, c.statusCode), c.next);
    }
}

}  // namespace
