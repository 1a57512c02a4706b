// Writes years of history into a data folder, for measuring the dialer with it:
//
//   norvexa-make-history <data folder> [records per log] [phone book entries]
//
// The dialer's data folder is ~/.local/share/Tavro/SoftPhone; its files there are replaced.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "call_log_fixture.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    HistorySize size;
    bool countsRead = true;
    if (arguments.size() > 1) {
        size.recordsPerLog = arguments[1].toInt(&countsRead);
    }
    if (countsRead && arguments.size() > 2) {
        size.phoneBookEntries = arguments[2].toInt(&countsRead);
    }
    if (arguments.isEmpty() || arguments.size() > 3 || !countsRead || size.recordsPerLog < 0 ||
        size.phoneBookEntries < 0) {
        std::fprintf(stderr,
                     "usage: %s <data folder> [records per log (100000)] "
                     "[phone book entries (10000)]\n",
                     argv[0]);
        return 2;
    }
    if (!WriteHistoryFixture(arguments[0], size)) {
        std::fprintf(stderr, "the files could not be written into %s\n", qPrintable(arguments[0]));
        return 1;
    }
    std::printf("%d records in each call log and %d phone book entries written into %s\n",
                size.recordsPerLog, size.phoneBookEntries, qPrintable(arguments[0]));
    return 0;
}
