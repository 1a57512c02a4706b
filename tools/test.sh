#!/usr/bin/env bash
# Installs what is missing, builds the dialer and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" -DNORVEXA_BUILD_TESTS=ON
cd "${NORVEXA_BUILD_DIR:-$root/build}"
ctest --output-on-failure --timeout 600
