#!/usr/bin/env bash
# Installs what is missing, builds the dialer and starts it. With the default provider
# configuration (everything on 127.0.0.1) it also starts the local demo provider for the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NORVEXA_BUILD_DIR:-$root/build}"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" -DNORVEXA_BUILD_TESTS=OFF
binary="$build/src/norvexa-softphone"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<MSG
There is no display to show the dialer on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it on a desktop session, or inside a virtual X server:
  xvfb-run -a -s '-screen 0 1366x768x24' $0
MSG
  exit 1
fi

sip_domain="$(sed -n 's/^NORVEXA_SIP_DOMAIN:STRING=//p' "$build/CMakeCache.txt")"
account_host="$(sed -n 's/^NORVEXA_ACCOUNT_HOST:STRING=//p' "$build/CMakeCache.txt")"
if [ "$sip_domain" = "127.0.0.1" ] && [ "$account_host" = "127.0.0.1" ]; then
  http_port="$(sed -n 's/^NORVEXA_ACCOUNT_PORT:STRING=//p' "$build/CMakeCache.txt")"
  "$root/tools/demo-provider/demo-provider" start --sip-port 5060 --http-port "${http_port:-80}"
  trap '"$root/tools/demo-provider/demo-provider" stop' EXIT
  echo "To have the demo provider call you (as 555) once you are logged in:"
  echo "  $root/tools/demo-provider/demo-provider call"
fi
"$binary"
