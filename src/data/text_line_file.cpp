#include "data/text_line_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");

// Files written by the dialer are UTF-8; older or hand-edited files may hold single-byte
// text. Latin-1 maps every byte to a character, so such a line survives and is saved back
// as the same characters in UTF-8.
QString DecodeLine(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                  QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        return QString::fromLatin1(bytes);
    }
    return text;
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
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

}  // namespace

QStringList SplitTextLines(const QByteArray& contents) {
    QByteArrayView rest(contents);
    if (rest.startsWith(kUtf8ByteOrderMark)) {
        rest = rest.sliced(kUtf8ByteOrderMark.size());
    }
    QStringList lines;
    qsizetype start = 0;
    qsizetype pos = 0;
    while (pos < rest.size()) {
        if (!IsLineEnd(rest[pos])) {
            ++pos;
            continue;
        }
        lines.append(DecodeLine(rest.sliced(start, pos - start)));
        const bool crlf = rest[pos] == '\r' && pos + 1 < rest.size() && rest[pos + 1] == '\n';
        pos += crlf ? 2 : 1;
        start = pos;
    }
    if (start < rest.size()) {
        lines.append(DecodeLine(rest.sliced(start)));
    }
    return lines;
}

LineFileRead ReadLineFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return {LineFileState::Missing, {}};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return {LineFileState::Unreadable, {}};
    }
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {LineFileState::Unreadable, {}};
    }
    return {LineFileState::Read, SplitTextLines(contents)};
}

bool ReplaceLineFile(const QString& path, const QStringList& lines) {
    if (!MakeParentDirectory(path)) {
        return false;
    }
    const QByteArray contents = JoinLines(lines);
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
    if (!directory.IsSessionOnly()) {
        return ReadLineFile(directory.FilePath(name));
    }
    const std::optional<QByteArray> kept = directory.SessionFile(name);
    if (!kept) {
        return {LineFileState::Missing, {}};
    }
    return {LineFileState::Read, SplitTextLines(*kept)};
}

bool ReplaceDataFile(const DataDirectory& directory, const QString& name,
                     const QStringList& lines) {
    if (!directory.IsSessionOnly()) {
        return ReplaceLineFile(directory.FilePath(name), lines);
    }
    directory.KeepSessionFile(name, JoinLines(lines));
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
