#include "data/call_log.h"

#include <QDir>

namespace {

bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Appends the stored entry trimmed, in UTF-8, and its line end, as SaveCallLog writes the
// entry's text; nothing for an entry of white space alone. An entry of ASCII alone, as most
// are, is trimmed without being decoded.
void AppendTrimmedLine(QByteArray& contents, QByteArrayView entry) {
    if (!IsAsciiText(entry)) {
        const QString trimmed = DecodeTextLine(entry).trimmed();
        if (!trimmed.isEmpty()) {
            contents += trimmed.toUtf8() + kLineEnd.toLatin1();
        }
        return;
    }
    while (!entry.isEmpty() && IsAsciiSpace(entry.front())) {
        entry = entry.sliced(1);
    }
    while (!entry.isEmpty() && IsAsciiSpace(entry.back())) {
        entry.chop(1);
    }
    if (!entry.isEmpty()) {
        contents += entry;
        contents += kLineEnd.toLatin1();
    }
}

}  // namespace

QString CallLogFileName(CallLog log) {
    switch (log) {
        case CallLog::Dialled:
            return QStringLiteral("Dialled.bin");
        case CallLog::Received:
            // Misspelt, but existing users' received calls are stored under this name.
            return QStringLiteral("Recieved.bin");
        case CallLog::Missed:
            return QStringLiteral("missed.bin");
    }
    return {};
}

QString CallLogPath(const QString& dataDir, CallLog log) {
    return QDir(dataDir).filePath(CallLogFileName(log));
}

QString CallRecordNumber(const QString& entry) {
    // The number ends where the time begins: two hour digits before the first colon.
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    if (colon < 2) {
        return {};
    }
    return entry.left(colon - 2).trimmed();
}

QString FormatCallRecord(const QString& number, const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    return QLatin1Char(' ') + number + QLatin1String("  ") +
           local.time().toString(QStringLiteral("hh:mm:ss")) + QLatin1String("  ") +
           local.date().toString(QStringLiteral("d/M/yyyy")) + QLatin1Char(' ') + kLineEnd;
}

bool AppendCallRecord(const DataDirectory& directory, CallLog log, const QString& number,
                      const QDateTime& now) {
    return AppendToDataFile(directory, CallLogFileName(log), FormatCallRecord(number, now));
}

LineFileRead LoadCallLog(const DataDirectory& directory, CallLog log) {
    return ReadDataFile(directory, CallLogFileName(log));
}

LineFileText LoadCallLogText(const DataDirectory& directory, CallLog log) {
    return ReadDataFileText(directory, CallLogFileName(log));
}

bool SaveCallLogText(const DataDirectory& directory, CallLog log, const TextLines& entries) {
    QByteArray contents;
    contents.reserve(entries.StoredSize());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        AppendTrimmedLine(contents, entries.Bytes(i));
    }
    return ReplaceDataFileContents(directory, CallLogFileName(log), contents);
}

bool SaveCallLog(const DataDirectory& directory, CallLog log, const QStringList& entries) {
    QStringList kept;
    for (const QString& entry : entries) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty()) {
            kept.append(trimmed);
        }
    }
    return ReplaceDataFile(directory, CallLogFileName(log), kept);
}
