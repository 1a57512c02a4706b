#pragma once

#include <QString>
#include <concepts>
#include <ostream>
#include <type_traits>

#include "dialer/call_phase.h"
#include "dialer/focused_field.h"
#include "platform/rtc/rtc_types.h"

// The engine's enums and the dialer's own by the names of their values, as the fakes record
// them and failure messages show them. A value without a name shows as "Type(number)".

namespace rtc {

QString Name(EventType value);
QString Name(RegistrationState value);
QString Name(SessionState value);
QString Name(SessionType value);
QString Name(TerminateReason value);
QString Name(ListenMode value);
QString Name(AudioDevice value);
QString Name(Dtmf value);

}  // namespace rtc

QString Name(CallPhase value);
QString Name(FocusedField value);

template <typename Enum>
concept NamedEnum = std::is_enum_v<Enum> && requires(Enum value) {
    { Name(value) } -> std::convertible_to<QString>;
};

// GoogleTest finds these beside the enums they print.
namespace rtc {

template <NamedEnum Enum>
void PrintTo(const Enum& value, std::ostream* out) {
    *out << Name(value).toStdString();
}

}  // namespace rtc

template <NamedEnum Enum>
void PrintTo(const Enum& value, std::ostream* out) {
    *out << Name(value).toStdString();
}
