#include "data/text_line_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Where the line that begins at `start` ends: at its line end, or at the end of the contents.
qsizetype LineEnd(QByteArrayView contents, qsizetype start) {
    qsizetype end = start;
    while (end < contents.size() && !IsLineEnd(contents[end])) {
        ++end;
    }
    return end;
}

// Where each line begins. A line ends at CR LF, LF or a lone CR; a last line without a line end
// is a line all the same.
std::vector<qsizetype> LineStarts(QByteArrayView contents) {
    qsizetype pos = contents.startsWith(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
    std::vector<qsizetype> starts;
    while (pos < contents.size()) {
        starts.push_back(pos);
        pos = LineEnd(contents, pos);
        if (pos < contents.size()) {
            const bool crlf =
                contents[pos] == '\r' && pos + 1 < contents.size() && contents[pos + 1] == '\n';
            pos += crlf ? 2 : 1;
        }
    }
    return starts;
}

QByteArray JoinLines(const QStringList& lines) {
    QByteArray contents;
    for (const QString& line : lines) {
        contents += (line + kLineEnd).toUtf8();
    }
    return contents;
}

bool MakeParentDirectory(const QString& path) {
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

bool ReplaceFileContents(const QString& path, const QByteArray& contents) {
    if (!MakeParentDirectory(path)) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Whether the file's last line lacks its line end (a file edited by hand): text appended
// then would be glued to that line.
bool EndsInsideLine(const QString& path) {
    QFile file(path);
    if (file.size() == 0 || !file.open(QIODevice::ReadOnly) || !file.seek(file.size() - 1)) {
        return false;
    }
    char last = 0;
    return file.getChar(&last) && !IsLineEnd(last);
}

struct FileBytes {
    LineFileState state = LineFileState::Missing;
    QByteArray contents;
};

FileBytes ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return {LineFileState::Missing, {}};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return {LineFileState::Unreadable, {}};
    }
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {LineFileState::Unreadable, {}};
    }
    return {LineFileState::Read, std::move(contents)};
}

FileBytes ReadDataFileBytes(const DataDirectory& directory, const QString& name) {
    if (!directory.IsSessionOnly()) {
        return ReadFileBytes(directory.FilePath(name));
    }
    const std::optional<QByteArray> kept = directory.SessionFile(name);
    if (!kept) {
        return {LineFileState::Missing, {}};
    }
    return {LineFileState::Read, *kept};
}

}  // namespace

// Files written by the dialer are UTF-8; older or hand-edited files may hold single-byte
// text. Latin-1 maps every byte to a character, so such a line survives and is saved back
// as the same characters in UTF-8.
bool IsAsciiText(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QString DecodeTextLine(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                  QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        return QString::fromLatin1(bytes);
    }
    return text;
}

TextLines::TextLines(QByteArray contents)
    : contents_(std::move(contents)),
      starts_(LineStarts(contents_)),
      ascii_(IsAsciiText(contents_)) {}

QByteArrayView TextLines::Bytes(qsizetype index) const {
    const qsizetype start = starts_[static_cast<size_t>(index)];
    return QByteArrayView(contents_).sliced(start, LineEnd(contents_, start) - start);
}

QString TextLines::Line(qsizetype index) const {
    return DecodeTextLine(Bytes(index));
}

void TextLines::StableSort(bool (*less)(QByteArrayView left, QByteArrayView right)) {
    // The lines' extents are found once, not at each of the many comparisons.
    std::vector<QByteArrayView> lines;
    lines.reserve(starts_.size());
    for (qsizetype i = 0; i < size(); ++i) {
        lines.push_back(Bytes(i));
    }
    // A list saved in this order and appended to since is sorted but for its newest lines.
    const auto sortedUntil = std::is_sorted_until(lines.begin(), lines.end(), less);
    std::stable_sort(sortedUntil, lines.end(), less);
    std::inplace_merge(lines.begin(), sortedUntil, lines.end(), less);
    for (size_t i = 0; i < lines.size(); ++i) {
        starts_[i] = lines[i].data() - contents_.constData();
    }
}

void TextLines::Remove(qsizetype first, qsizetype count) {
    const auto from = starts_.begin() + first;
    starts_.erase(from, from + count);
}

QStringList SplitTextLines(const QByteArray& contents) {
    QStringList lines;
    for (const qsizetype start : LineStarts(contents)) {
        lines.append(DecodeTextLine(
            QByteArrayView(contents).sliced(start, LineEnd(contents, start) - start)));
    }
    return lines;
}

LineFileRead ReadLineFile(const QString& path) {
    const FileBytes read = ReadFileBytes(path);
    return {read.state, SplitTextLines(read.contents)};
}

bool ReplaceLineFile(const QString& path, const QStringList& lines) {
    return ReplaceFileContents(path, JoinLines(lines));
}

bool AppendToLineFile(const QString& path, const QString& text) {
    if (!MakeParentDirectory(path)) {
        return false;
    }
    QByteArray bytes = text.toUtf8();
    if (EndsInsideLine(path)) {
        bytes.prepend('\n');
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    const qint64 sizeBefore = file.size();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        file.resize(sizeBefore);
    }
    return written;
}

LineFileRead ReadDataFile(const DataDirectory& directory, const QString& name) {
    const FileBytes read = ReadDataFileBytes(directory, name);
    return {read.state, SplitTextLines(read.contents)};
}

LineFileText ReadDataFileText(const DataDirectory& directory, const QString& name) {
    FileBytes read = ReadDataFileBytes(directory, name);
    return {read.state, TextLines(std::move(read.contents))};
}

bool ReplaceDataFile(const DataDirectory& directory, const QString& name,
                     const QStringList& lines) {
    return ReplaceDataFileContents(directory, name, JoinLines(lines));
}

bool ReplaceDataFileContents(const DataDirectory& directory, const QString& name,
                             const QByteArray& contents) {
    if (!directory.IsSessionOnly()) {
        return ReplaceFileContents(directory.FilePath(name), contents);
    }
    directory.KeepSessionFile(name, contents);
    return true;
}

bool AppendToDataFile(const DataDirectory& directory, const QString& name, const QString& text) {
    if (!directory.IsSessionOnly()) {
        return AppendToLineFile(directory.FilePath(name), text);
    }
    // What is kept in memory was written here, so it always ends with a line end.
    directory.KeepSessionFile(name,
                              directory.SessionFile(name).value_or(QByteArray()) + text.toUtf8());
    return true;
}
