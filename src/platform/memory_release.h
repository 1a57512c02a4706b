#pragma once

#include <cstddef>

// Hands the heap memory the process has freed back to the system. A call's set-up and
// tear-down free their memory in scattered pieces the allocator keeps for itself; a dialer
// that runs all day calls this when it falls idle, so that its footprint returns to where it
// was before the call.
void ReturnFreedMemoryToSystem();

// Lets go of the pages of the loaded libraries' symbol, string and relocation tables. The
// dynamic linker reads them while it loads and binds the libraries (some 20 MB for the
// engine's two hundred), and only a later lookup reads them again: the system then maps them
// back from its file cache. Only pages nothing has written to are let go of, so no content is
// lost. Returns how many bytes were let go of.
std::size_t ReturnLoadingTablesToSystem();
