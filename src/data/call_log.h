#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "data/text_line_file.h"

// The three call logs kept in the data directory, one call per line.
enum class CallLog { Dialled, Received, Missed };

// "Dialled.bin", "Recieved.bin", "missed.bin": the names existing users' files carry.
QString CallLogFileName(CallLog log);
QString CallLogPath(const QString& dataDir, CallLog log);

// One appended record: " number  HH:MM:SS  D/M/YYYY \n", in local time.
QString FormatCallRecord(const QString& number, const QDateTime& when);

// The number part of a loaded entry, appended (" 555  09:05:07  3/4/2009 ") or saved
// ("555  09:05:07  3/4/2009") alike: the text before the hour of the time, trimmed. Empty
// when the entry holds no time.
QString CallRecordNumber(const QString& entry);

// Appends the record of a call to the number (written as given, even empty). False when
// the record could not be stored.
[[nodiscard]] bool AppendCallRecord(const DataDirectory& directory, CallLog log,
                                    const QString& number, const QDateTime& now);

// The log's entries in file order, untrimmed; a blank line is an empty entry. When the
// result is not SafeToReplace(), the caller must not save that log back.
LineFileRead LoadCallLog(const DataDirectory& directory, CallLog log);

// The same, for a long log: the entries are decoded only as they are used.
LineFileText LoadCallLogText(const DataDirectory& directory, CallLog log);

// Replaces the log with the entries, each trimmed; blank entries are dropped. False when
// the list could not be stored, in which case the file is unchanged.
[[nodiscard]] bool SaveCallLog(const DataDirectory& directory, CallLog log,
                               const QStringList& entries);
[[nodiscard]] bool SaveCallLogText(const DataDirectory& directory, CallLog log,
                                   const TextLines& entries);
