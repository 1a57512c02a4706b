#include "platform/memory_release.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void ReturnFreedMemoryToSystem() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
