#include "platform/memory_release.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#if __has_include(<link.h>)
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace {

#if __has_include(<link.h>)

// An object whose text the dynamic linker patched at load time: its read-only pages may hold
// what was written there, which letting them go would undo.
bool HasTextRelocations(const dl_phdr_info& object) {
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[i];
        if (segment.p_type != PT_DYNAMIC) {
            continue;
        }
        const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(object.dlpi_addr + segment.p_vaddr);
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL ||
                (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0)) {
                return true;
            }
        }
    }
    return false;
}

// The linker puts the tables in the file's first segment, read-only and apart from the code,
// whose pages are mapped from the file and never written.
const ElfW(Phdr) * TablesSegment(const dl_phdr_info& object) {
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[i];
        if (segment.p_type == PT_LOAD) {
            const bool tablesOnly = segment.p_offset == 0 && segment.p_flags == PF_R &&
                                    segment.p_memsz == segment.p_filesz;
            return tablesOnly ? &segment : nullptr;
        }
    }
    return nullptr;
}

int LetGoOfTables(dl_phdr_info* object, std::size_t, void* letGo) {
    // Objects without a file path (the program itself, the kernel's vDSO) are left alone.
    if (object->dlpi_name == nullptr || object->dlpi_name[0] != '/' ||
        HasTextRelocations(*object)) {
        return 0;
    }
    const ElfW(Phdr)* segment = TablesSegment(*object);
    if (!segment) {
        return 0;
    }
    // Whole pages of the segment only: a page it shares with the next segment stays.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = object->dlpi_addr + segment->p_vaddr;
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + segment->p_memsz) & ~(page - 1);
    if (end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0) {
        *static_cast<std::size_t*>(letGo) += end - begin;
    }
    return 0;
}

#endif

}  // namespace

void ReturnFreedMemoryToSystem() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::size_t ReturnLoadingTablesToSystem() {
    std::size_t letGo = 0;
#if __has_include(<link.h>)
    dl_iterate_phdr(LetGoOfTables, &letGo);
#endif
    return letGo;
}
