// The dialer's launcher: starts the window program beside it, as the same process, with the
// allocator set up for a program that runs all day (see platform/allocator_setup.h) and without
// Qt's GL integration on X11. It links nothing but the C and C++ libraries, so that it costs the
// start-up next to nothing.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/allocator_setup.h"

namespace {

constexpr char kXcbGlIntegrationVariable[] = "QT_XCB_GL_INTEGRATION";

std::string ThisProgram(const char* invokedAs) {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return invokedAs;
    }
    path.resize(static_cast<std::size_t>(length));
    return path;
}

}  // namespace

int main(int, char** argv) {
    const char* invokedAs = argv[0] != nullptr ? argv[0] : "norvexa-softphone";
    const std::string window = WindowProgramOf(ThisProgram(invokedAs));
    if (const auto settings =
            AllocatorSettingsWithoutThreadCaches(std::getenv(kAllocatorSettingsVariable))) {
        setenv(kAllocatorSettingsVariable, settings->c_str(), 1);
    }
    // Qt's X11 integration loads the GL stack (Mesa: some 50 MiB resident, a quarter of it
    // private) as it starts, though the dialer draws nothing with GL; the embedded browser draws
    // without it. A user's own choice stands.
    setenv(kXcbGlIntegrationVariable, "none", 0);
    execv(window.c_str(), argv);
    std::fprintf(stderr, "%s: cannot start %s: %s\n", invokedAs, window.c_str(),
                 std::strerror(errno));
    return 127;
}
