#pragma once

#include <QList>
#include <QString>

// Texts of 128 characters or more are refused as numbers to call.
inline constexpr int kDialStringMaxChars = 127;

// The digit slots of the tone preview before a call: one slot per character of the text, filled
// from the right with the decimal digits of the text's leading number (read as strtoll reads:
// blanks, a sign, digits; saturating at the 64-bit limits). Slots left of the number hold 0; a
// negative number gives negative slots, which play nothing. At most `maxSlots` slots are kept.
QList<int> DialPreviewSlots(const QString& text, int maxSlots = kDialStringMaxChars + 1);

// The user part of a SIP address: the text between the first ":" and the first "@"; empty when
// there is no "@" (or it comes first).
QString SipUserPart(const QString& uri);

// A caller's user part as a person reads it: percent-escapes resolved (read as UTF-8) and
// control and formatting characters left out, whatever the far end put there.
QString ReadableSipUser(const QString& userPart);

// A dial string made fit for the user part of a SIP address: letters, digits and the characters
// a user part may carry stay as typed ("*", "+" among them); every other byte of the UTF-8 form,
// "#" and blanks included, is percent-escaped.
QString EscapeSipUserPart(const QString& dialString);

// "sip:" + escaped dial string + "@" + domain.
QString CalleeUri(const QString& dialString, const QString& domain);

// "Duration HH:MM:SS" for a count of seconds; hours are not wrapped.
QString DurationText(int seconds);
