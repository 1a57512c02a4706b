#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include "platform/data_directory.h"

// The dialer's own small text files (call logs, phone book): one entry per line, UTF-8,
// written with "\n". Each operation opens, works and closes; no file stays open.

inline constexpr QLatin1Char kLineEnd{'\n'};

enum class LineFileState {
    Read,        // the file exists and was read whole
    Missing,     // there is no file yet: an empty list
    Unreadable,  // the file exists but could not be read: its lines are unknown
};

struct LineFileRead {
    LineFileState state = LineFileState::Missing;
    QStringList lines;

    // A list loaded from an unreadable file is empty only because the read failed; saving
    // it back would wipe the file, so a caller keeps such a list from being saved.
    bool SafeToReplace() const { return state != LineFileState::Unreadable; }
};

// Splits file contents into lines. A line ends at CR LF, LF or a lone CR (files edited by
// hand or on other systems); a last line without a line end is a line all the same. Lines
// that are not valid UTF-8 are taken byte for byte as Latin-1, so no line is ever dropped.
QStringList SplitTextLines(const QByteArray& contents);

LineFileRead ReadLineFile(const QString& path);

// Writes "line\n" for every line, into a new file that replaces the old one only once it is
// complete: a failure leaves the old file as it was. The folder is created when missing.
[[nodiscard]] bool ReplaceLineFile(const QString& path, const QStringList& lines);

// Appends text to the file, creating the folder and the file when missing. A failed write is
// undone, so the file never keeps half a record.
[[nodiscard]] bool AppendToLineFile(const QString& path, const QString& text);

// The same three for the file `name` of the data directory, whether its files are on disk or
// kept in memory for the session.
LineFileRead ReadDataFile(const DataDirectory& directory, const QString& name);
[[nodiscard]] bool ReplaceDataFile(const DataDirectory& directory, const QString& name,
                                   const QStringList& lines);
[[nodiscard]] bool AppendToDataFile(const DataDirectory& directory, const QString& name,
                                    const QString& text);
