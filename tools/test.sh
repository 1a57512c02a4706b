#!/usr/bin/env bash
# Installs what is missing, builds the dialer, its tests and its benchmark (built so that it keeps
# building; tools/bench.sh runs it) and runs every test; then builds the same suite
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs it again (tools/test-sanitized.sh).
# NORVEXA_SKIP_SANITIZED=1 stops after the normal build's run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" -DNORVEXA_BUILD_TESTS=ON -DNORVEXA_BUILD_BENCH=ON
(cd "${NORVEXA_BUILD_DIR:-$root/build}" && ctest --output-on-failure --timeout 600)
if [[ "${NORVEXA_SKIP_SANITIZED:-0}" != 1 ]]; then
  "$root/tools/test-sanitized.sh"
fi
