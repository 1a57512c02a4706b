/*
 * Returns the journal entries that begin with a given prefix, in the order they were added.
 */
#include "fakes/call_journal.h"

QStringList CallJournal::Matching(const QString& prefix) const {
    QStringList result;
    for (const QString& entry : entries_) {
        if (entry.startsWith(prefix)) {
            result.append(entry);
        }
    }
    return result;
}
