#pragma once

#include <QString>
#include <optional>

// The number a call link asks for, as the number box takes it and the provider dials it: a
// "sip:", "sips:" or "tel:" link, or a number or SIP address given bare on the command line.
// A telephone number loses its visual separators ("-", ".", brackets, blanks) and its parameters
// and keeps a leading "+"; a SIP address gives its user part, percent-escapes resolved, cleaned
// the same way when it is a number and kept as it is when it is a name. Nothing for anything
// else: another scheme, letters in a telephone number, a SIP address without a user, a number
// too long to dial.
std::optional<QString> NumberOfCallLink(const QString& link);

// Whether a yes-or-no value a user wrote into the settings file by hand says yes: "Y", "yes",
// "true" or "1", in any case.
bool SettingSaysYes(const QString& value);
