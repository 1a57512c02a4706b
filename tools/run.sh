#!/usr/bin/env bash
# Installs what is missing, builds the dialer and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" -DNORVEXA_BUILD_TESTS=OFF
binary="${NORVEXA_BUILD_DIR:-$root/build}/src/norvexa-softphone"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<MSG
There is no display to show the dialer on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it on a desktop session, or inside a virtual X server:
  xvfb-run -a -s '-screen 0 1366x768x24' $binary
MSG
  exit 1
fi
exec "$binary"
