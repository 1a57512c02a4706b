// Saves one of the dialer's files over and over through the dialer's own save functions, until it
// is killed. The kill tests (kill_during_save_test.cpp) run it and kill it at random moments.
//
//   save_loop <file> <data directory> <settings file> <first generation>
//
// <file> is Dialled, Received, Missed, LongMissed (years of missed calls), PhoneBook or Settings
// (the whole file replaced with the generation's contents each time), or Append (one record
// appended to the missed calls' log each time, the generation being the record's serial). Before
// each save it writes "begin <generation>" on its standard output, and "end <generation>" once the
// save has succeeded, each line in one write, so that a line the test reads was written before the
// kill. A failed save ends it with exit code 1.

#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <functional>
#include <map>

#include "data/call_log.h"
#include "data/phone_book.h"
#include "hostile/save_loop/saved_generations.h"
#include "platform/settings/settings_store.h"

namespace {

void Say(const char* what, qint64 generation) {
    const QByteArray line = QByteArray(what) + ' ' + QByteArray::number(generation) + '\n';
    if (::write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size())) != line.size()) {
        std::_Exit(2);
    }
}

using Save = std::function<bool(qint64 generation)>;

Save SaveFor(const QString& file, const DataDirectory& dataDir, QSettingsStore& settings) {
    const std::map<QString, CallLog> logs = {
        {QStringLiteral("Dialled"), CallLog::Dialled},
        {QStringLiteral("Received"), CallLog::Received},
        {QStringLiteral("Missed"), CallLog::Missed},
    };
    if (const auto log = logs.find(file); log != logs.end()) {
        return [dataDir, log = log->second](qint64 generation) {
            return SaveCallLog(dataDir, log, saved_generation::CallLogEntries(log, generation));
        };
    }
    if (file == QStringLiteral("LongMissed")) {
        return [dataDir](qint64 generation) {
            const QStringList entries = saved_generation::LongCallLogEntries(generation);
            return SaveCallLogText(dataDir, CallLog::Missed,
                                   TextLines((entries.join(kLineEnd) + kLineEnd).toUtf8()));
        };
    }
    if (file == QStringLiteral("PhoneBook")) {
        return [dataDir](qint64 generation) {
            return SavePhoneBook(dataDir, saved_generation::PhoneBookRows(generation));
        };
    }
    if (file == QStringLiteral("Settings")) {
        return [&settings](qint64 generation) {
            return settings.SetValues(saved_generation::LoginValues(generation));
        };
    }
    if (file == QStringLiteral("Append")) {
        return [dataDir](qint64 serial) {
            return AppendCallRecord(dataDir, CallLog::Missed,
                                    saved_generation::AppendedNumber(serial),
                                    saved_generation::AppendedCallTime());
        };
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: save_loop <file> <data directory> <settings file> <first generation>\n",
                   stderr);
        return 64;
    }
    QSettingsStore settings(QString::fromLocal8Bit(argv[3]));
    const Save save = SaveFor(QString::fromLocal8Bit(argv[1]),
                              DataDirectory(QString::fromLocal8Bit(argv[2])), settings);
    bool numeric = false;
    qint64 generation = QByteArray(argv[4]).toLongLong(&numeric);
    if (!save || !numeric) {
        std::fprintf(stderr, "save_loop: unknown file %s or generation %s\n", argv[1], argv[4]);
        return 64;
    }
    for (;; ++generation) {
        Say("begin", generation);
        if (!save(generation)) {
            std::fprintf(stderr, "save_loop: saving generation %lld failed\n",
                         static_cast<long long>(generation));
            return 1;
        }
        Say("end", generation);
    }
}
