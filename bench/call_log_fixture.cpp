/*
 * Writes a history fixture into a data directory: three call logs and a phone book, filled with
 * seeded random numbers and names. Each log gets recordsPerLog records spread over three years
 * ending now. Nine tenths of them are written trimmed, as a save would leave them, with the missed
 * log sorted, and the last tenth is appended untrimmed. One generator serves all the files in
 * order, so every run writes the same numbers and names, with dates that move with the current
 * time.
 */
#include "call_log_fixture.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <array>

#include "data/call_log.h"
#include "data/list_order.h"
#include "data/phone_book.h"

namespace {

// Three years of calls, ending now.
constexpr qint64 kHistorySeconds = 3LL * 365 * 24 * 3600;

QString RandomDigits(QRandomGenerator& random, int count) {
    QString digits;
    for (int i = 0; i < count; ++i) {
        // One random digit, 0 to 9, each time through.
        digits.append(QChar(u'0' + random.bounded(10)));
    }
    return digits;
}

// What a caller or a dialled number looks like: mostly national or international numbers,
// now and then a caller that sent no number or a name.
QString RandomNumber(QRandomGenerator& random) {
    static const std::array<QString, 4> kOthers = {
        QStringLiteral("anonymous"), QStringLiteral("Anonymous"), QStringLiteral("unknown"),
        QStringLiteral("Reception")};
    // 60 % national numbers (a leading 0 and 9 to 11 digits), 35 % international ones (00 and 10
    // to 13 digits), and 5 % one of the four other callers.
    const int kind = random.bounded(100);
    if (kind < 60) {
        return QLatin1Char('0') + RandomDigits(random, 9 + random.bounded(3));
    }
    if (kind < 95) {
        return QStringLiteral("00") + RandomDigits(random, 10 + random.bounded(4));
    }
    return kOthers[random.bounded(static_cast<int>(kOthers.size()))];
}

// One log's records, oldest first, as the history dialog hands them to the save (untrimmed)
// and as they are appended.
QStringList CallRecords(QRandomGenerator& random, int count) {
    const QDateTime end = QDateTime::currentDateTime();
    // The average gap between records. With 1000 records, 94,608,000 s / 1000 = 94,608 s; a count
    // of 0 or less is treated as 1, and the gap is never under 1 s.
    const qint64 step = std::max<qint64>(1, kHistorySeconds / std::max(count, 1));
    QDateTime when = end.addSecs(-kHistorySeconds);
    QStringList records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Each gap falls in [step/2, 3·step/2), one step on average, so the last record lands at
        // about now.
        when = when.addSecs(random.bounded(step) + step / 2);
        // The formatted record loses its final character before it is stored.
        records.append(FormatCallRecord(RandomNumber(random), when).chopped(1));
    }
    return records;
}

QByteArray LogFileContents(CallLog log, QStringList records) {
    // A tenth is kept back, rounded down: 25 records give 23 saved lines and 2 appended ones.
    const qsizetype saved = records.size() - records.size() / 10;
    QStringList trimmed;
    trimmed.reserve(saved);
    for (qsizetype i = 0; i < saved; ++i) {
        trimmed.append(records[i].trimmed());
    }
    if (log == CallLog::Missed) {
        // Only the missed log's saved part is sorted, with a stable sort so equal lines keep their
        // order; the appended tail stays in arrival order.
        std::stable_sort(trimmed.begin(), trimmed.end(), &ListTextLess);
    }
    QByteArray contents;
    for (const QString& line : trimmed) {
        contents += line.toUtf8() + '\n';
    }
    for (qsizetype i = saved; i < records.size(); ++i) {
        contents += records[i].toUtf8() + '\n';
    }
    return contents;
}

QByteArray PhoneBookContents(QRandomGenerator& random, int count) {
    static const std::array<const char*, 12> kFirst = {"Anna", "Björn", "Chloé", "David",
                                                       "Emma", "Farid", "Grace", "Hiro",
                                                       "Ines", "Jonas", "Kofi",  "Lena"};
    static const std::array<const char*, 10> kLast = {"Andersson", "Brown",   "Costa",  "Dubois",
                                                      "Eriksen",   "Fischer", "García", "Hansen",
                                                      "Ivanova",   "Jones"};
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The index at the end keeps every name distinct.
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(QString::fromUtf8(kFirst[random.bounded(12)]),
                                      QString::fromUtf8(kLast[random.bounded(10)]))
                                 .arg(i);
        rows.append(MakePhoneBookRow(name, RandomNumber(random)));
    }
    // Rows are written in the phone book's own order, with a stable sort so equal rows keep their
    // order.
    std::stable_sort(rows.begin(), rows.end(), &PhoneBookRowLess);
    QByteArray contents;
    for (const QString& row : rows) {
        contents += row.toUtf8() + '\n';
    }
    return contents;
}

bool WriteWhole(const QString& path, const QByteArray& contents) {
    // QSaveFile replaces the file only on commit, so a failed write leaves any earlier file as it
    // was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.commit();
}

}  // namespace

bool WriteHistoryFixture(const QString& dataDir, const HistorySize& size) {
    if (!QDir().mkpath(dataDir)) {
        return false;
    }
    // A fixed seed, so every fixture holds the same numbers and names.
    QRandomGenerator random(20091403);
    // The logs draw from the generator in this order, and the phone book after them; changing the
    // order changes every file's contents.
    for (CallLog log : {CallLog::Dialled, CallLog::Received, CallLog::Missed}) {
        if (!WriteWhole(CallLogPath(dataDir, log),
                        LogFileContents(log, CallRecords(random, size.recordsPerLog)))) {
            return false;
        }
    }
    return WriteWhole(PhoneBookPath(dataDir), PhoneBookContents(random, size.phoneBookEntries));
}
