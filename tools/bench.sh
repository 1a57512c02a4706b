#!/usr/bin/env bash
# Builds the benchmark and runs it: the dialer as installed (`cmake --install` into a temporary
# prefix, started as its desktop entry says, under Xvfb, driven through X), the dialer's window
# offscreen pressed through its buttons, and, where installed, baresip and linphonec, each
# against SIPp on 127.0.0.1. Prints min / median / max of every figure, the ratios to the references and one
# met / NOT MET line per target. Options go to the benchmark (see --help), e.g.
#   tools/bench.sh --runs 3 --calls 20
# The references are not installed by the project; on Debian: apt-get install baresip linphone-cli
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
build="${NORVEXA_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVEXA_BUILD_TESTS=ON \
      -DNORVEXA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target norvexa-bench norvexa-softphone
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
"$build/bench/norvexa-bench" --installed "$prefix" "$@"
