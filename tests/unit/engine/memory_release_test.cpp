/*
 * Tests ReturnLoadingTablesToSystem on Linux. It must report more than a MiB let go and lower the
 * process's resident file-backed memory by more than a MiB. The loaded library code must still
 * work afterwards: the Qt core library's first segment reads the same, symbols resolve, calls and
 * exceptions run, and another library can be opened.
 */
#include "platform/memory_release.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <QFile>
#include <QtGlobal>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads the RssFile line of /proc/self/status, in KiB, so "RssFile:   2048 kB" gives 2048. Returns
// -1 when the file cannot be opened or has no such line.
long ResidentFileKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssFile:")) {
            return line.mid(8).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// The bytes of the first segment of the library that holds `address`: its loading tables.
std::vector<char> TablesOfLibraryHolding(const void* address) {
    Dl_info library{};
    if (dladdr(address, &library) == 0) {
        return {};
    }
    struct Search {
        const void* base;
        std::vector<char> bytes;
    } search{library.dli_fbase, {}};
    // dladdr's dli_fbase is where the library was loaded, so the callback looks for the PT_LOAD
    // segment that starts there and copies its file-backed bytes. Returning 1 stops
    // dl_iterate_phdr, and with no match the result stays empty.
    dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void* found) {
            auto& wanted = *static_cast<Search*>(found);
            for (int i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = object->dlpi_phdr[i];
                const auto* start =
                    reinterpret_cast<const char*>(object->dlpi_addr + segment.p_vaddr);
                if (segment.p_type == PT_LOAD && start == wanted.base) {
                    wanted.bytes.assign(start, start + segment.p_filesz);
                    return 1;
                }
            }
            return 0;
        },
        &search);
    return search.bytes;
}

}  // namespace

TEST(LoadingTables, AreLetGoOfWhileWhatTheyHoldStaysReadable) {
    const void* const versionFunction = reinterpret_cast<const void*>(&qVersion);
    const std::vector<char> tablesBefore = TablesOfLibraryHolding(versionFunction);
    ASSERT_GT(tablesBefore.size(), 4096u);
    const long residentBefore = ResidentFileKiB();

    const std::size_t letGo = ReturnLoadingTablesToSystem();
    const long residentAfter = ResidentFileKiB();

    // The test program loads Qt and the engine's libraries: megabytes of tables, all read
    // while they were bound at start.
    EXPECT_GT(letGo, 1024u * 1024u);
    EXPECT_LT(residentAfter, residentBefore - 1024) << "resident file pages in KiB";

    // Read again from the file, as they were.
    EXPECT_EQ(TablesOfLibraryHolding(versionFunction), tablesBefore);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "qVersion"), versionFunction);
    EXPECT_STREQ(qVersion(), QT_VERSION_STR);
    EXPECT_THROW(static_cast<void>(std::stoi(std::string("not a number"))), std::invalid_argument);
    void* const zlib = dlopen("libz.so.1", RTLD_NOW);
    ASSERT_NE(zlib, nullptr) << dlerror();
    EXPECT_NE(dlsym(zlib, "zlibVersion"), nullptr);
    dlclose(zlib);
}
