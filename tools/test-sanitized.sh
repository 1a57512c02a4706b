#!/usr/bin/env bash
# Builds the dialer and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (or $NORVEXA_ASAN_BUILD_DIR) and runs the test suite there. Any error, and any
# leak of the dialer's own, fails the run; the few leaks the suite meets inside the system's
# libraries are named in tools/sanitizers/lsan.supp.
# The soak is left out: the sanitizers hold freed memory back on purpose, so its memory bound
# means nothing here. Extra arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NORVEXA_ASAN_BUILD_DIR:-$root/build-asan}"
suppressions="$root/tools/sanitizers"

# detect_leaks: leaks are errors at exit. The test binaries run discovery at build time, so the
# options must already hold while building.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp"
# The windows shown on an X server need no OpenGL. Mesa's driver would be loaded for it and
# unloaded before the leak check, leaving a buffer LeakSanitizer can no longer put a name to.
export QT_XCB_GL_INTEGRATION=none

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVEXA_BUILD_TESTS=ON \
  -DNORVEXA_SANITIZE=ON >/dev/null
cmake --build "$build" -j"${NORVEXA_BUILD_JOBS:-2}"
cd "$build"
ctest --output-on-failure --timeout 900 --label-exclude soak "$@"
