/*
 * Turns enum values into the names tests print and compare: each Name overload passes its names,
 * in value order, to one shared lookup. A value past the end of its list prints as the type and
 * the number, so an unnamed value still shows readably in a failure message. Each list must keep
 * the order of its enum's values, because a value's name is found purely by position.
 */
#include "support/enum_names.h"

#include <initializer_list>

namespace {

// The values of each enum run from 0 up, so a value's name is the one at its place in `names`.
template <typename Enum>
QString Named(Enum value, const char* type, std::initializer_list<const char*> names) {
    // For example SessionState::Connected has index 4, and the fifth name in its list,
    // "Connected", is returned.
    const auto index = static_cast<std::size_t>(value);
    if (index < names.size()) {
        return QString::fromLatin1(names.begin()[index]);
    }
    // For a value beyond the list, for example a SessionState of 8 against its eight names, the
    // result is "SessionState(8)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(type)).arg(static_cast<int>(value));
}

}  // namespace

namespace rtc {

QString Name(EventType value) {
    // Eleven names, from Client at 0 up to Profile at 10.
    return Named(value, "EventType",
                 {"Client", "RegistrationStateChange", "SessionStateChange",
                  "SessionOperationComplete", "ParticipantStateChange", "Media", "Intensity",
                  "Messaging", "Buddy", "Watcher", "Profile"});
}

QString Name(RegistrationState value) {
    return Named(value, "RegistrationState",
                 {"NotRegistered", "Registering", "Registered", "Rejected", "Unregistering",
                  "Error", "LoggedOff", "PresenceLoggedOffLocal", "PresenceLoggedOffRemote"});
}

QString Name(SessionState value) {
    return Named(value, "SessionState",
                 {"Idle", "Incoming", "Answering", "InProgress", "Connected", "Disconnected",
                  "Hold", "Refer"});
}

QString Name(SessionType value) {
    return Named(value, "SessionType", {"PcToPc", "PcToPhone", "PhoneToPhone", "InstantMessage"});
}

QString Name(TerminateReason value) {
    return Named(value, "TerminateReason",
                 {"Normal", "Decline", "Busy", "Reject", "Timeout", "Shutdown"});
}

QString Name(ListenMode value) {
    return Named(value, "ListenMode", {"None", "Dynamic", "Both"});
}

QString Name(AudioDevice value) {
    return Named(value, "AudioDevice", {"Speaker", "Microphone"});
}

QString Name(Dtmf value) {
    // Zero to Nine fill indexes 0 to 9, so a digit's Dtmf value equals the digit; Star and Pound
    // follow at 10 and 11.
    return Named(value, "Dtmf",
                 {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine",
                  "Star", "Pound"});
}

}  // namespace rtc

// The dialer's own enums sit outside namespace rtc, beside their declarations, so lookup finds
// them there.
QString Name(CallPhase value) {
    return Named(value, "CallPhase",
                 {"Idle", "Dialling", "CallingOut", "RingingIn", "Answering", "Connected",
                  "CallingOutWhileRingingIn"});
}

QString Name(FocusedField value) {
    return Named(
        value, "FocusedField",
        {"SipDomain", "Password", "UserName", "Number", "AccountNumber", "AccountPassword"});
}
