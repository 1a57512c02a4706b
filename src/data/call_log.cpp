#include "data/call_log.h"

#include <QDir>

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
