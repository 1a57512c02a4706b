#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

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

// A line file's contents as read, each line decoded only when asked for: a file of years of
// calls costs about its own size in memory rather than a string per line. Lines are split and
// decoded as SplitTextLines does.
class TextLines {
  public:
    TextLines() = default;
    explicit TextLines(QByteArray contents);

    qsizetype size() const { return static_cast<qsizetype>(starts_.size()); }
    // The size of the contents read: what saving the lines back takes at most.
    qsizetype StoredSize() const { return contents_.size(); }
    // Whether every line is ASCII alone.
    bool IsAscii() const { return ascii_; }
    QString Line(qsizetype index) const;
    // The line's bytes as stored, for comparisons that need not decode it.
    QByteArrayView Bytes(qsizetype index) const;

    // Puts the lines in the order of `less` (on lines as stored), keeping lines it finds equal
    // in their present order.
    void StableSort(bool (*less)(QByteArrayView left, QByteArrayView right));
    // Removes the `count` lines from `first` on.
    void Remove(qsizetype first, qsizetype count);

  private:
    QByteArray contents_;
    std::vector<qsizetype> starts_;  // where each line begins in contents_, in list order
    bool ascii_ = true;
};

// Whether the bytes are ASCII alone: a line of them decodes to the same characters.
bool IsAsciiText(QByteArrayView bytes);
// A line as stored, decoded as SplitTextLines decodes it.
QString DecodeTextLine(QByteArrayView bytes);

// Splits file contents into lines. A line ends at CR LF, LF or a lone CR (files edited by
// hand or on other systems); a last line without a line end is a line all the same. Lines
// that are not valid UTF-8 are taken byte for byte as Latin-1, so no line is ever dropped.
QStringList SplitTextLines(const QByteArray& contents);

LineFileRead ReadLineFile(const QString& path);

struct LineFileText {
    LineFileState state = LineFileState::Missing;
    TextLines lines;

    bool SafeToReplace() const { return state != LineFileState::Unreadable; }
};

// Writes "line\n" for every line, into a new file that replaces the old one only once it is
// complete: a failure leaves the old file as it was. The folder is created when missing.
[[nodiscard]] bool ReplaceLineFile(const QString& path, const QStringList& lines);

// Appends text to the file, creating the folder and the file when missing. A failed write is
// undone, so the file never keeps half a record.
[[nodiscard]] bool AppendToLineFile(const QString& path, const QString& text);

// The same three for the file `name` of the data directory, whether its files are on disk or
// kept in memory for the session.
LineFileRead ReadDataFile(const DataDirectory& directory, const QString& name);
LineFileText ReadDataFileText(const DataDirectory& directory, const QString& name);
[[nodiscard]] bool ReplaceDataFile(const DataDirectory& directory, const QString& name,
                                   const QStringList& lines);
// Replaces the file with contents already in the file's form.
[[nodiscard]] bool ReplaceDataFileContents(const DataDirectory& directory, const QString& name,
                                           const QByteArray& contents);
[[nodiscard]] bool AppendToDataFile(const DataDirectory& directory, const QString& name,
                                    const QString& text);
