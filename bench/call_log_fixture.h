#pragma once

#include <QString>

// Years of history in the dialer's own files: the three call logs and the phone book, written
// in the forms the dialer leaves on disk.
struct HistorySize {
    int recordsPerLog = 100000;
    int phoneBookEntries = 10000;
};

// Replaces the call logs and the phone book in `dataDir` (created when missing). Each log holds
// most of its records as the history dialog saves them (trimmed; the missed calls sorted) and
// the newest tenth as calls append them since. The same size always gives the same files.
// False when a file could not be written.
[[nodiscard]] bool WriteHistoryFixture(const QString& dataDir, const HistorySize& size);
