#!/usr/bin/env bash
# Installs what is missing, builds the program and the libraries it loads in the optimised build
# (no tests, no benchmarks) and starts it with the given arguments. IW_JOBS sets the parallel
# jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="${IW_JOBS:-$(nproc)}"
source scripts/compiler-cache.sh
# A configured folder is kept current by Ninja itself, which configures again when a CMake file
# or a globbed source list changed.
[ -f build/release/build.ninja ] || cmake --preset release
cmake --build --preset program -j"${jobs}"
exec build/release/bin/inkwarden_tandro "$@"
