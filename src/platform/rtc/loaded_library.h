#pragma once

#include <dlfcn.h>

// A function of a library the process has already loaded, found by name: the one a stand-in of
// the same name exported here hides. None when the library is not loaded (it is not loaded
// here) or has no such function. Callers keep what it finds.
template <typename Function>
Function LoadedLibraryFunction(const char* library, const char* name) {
    void* const handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    return handle != nullptr ? reinterpret_cast<Function>(::dlsym(handle, name)) : nullptr;
}
