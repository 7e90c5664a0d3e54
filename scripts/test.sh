#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the debug build with
# sanitizers (dev) and in the optimised build that users run (release). Both must pass. Then
# the note library's fuzz targets are built with clang (fuzz) and each runs a fixed number of
# inputs from the seed notes. IW_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-test-peers.sh
jobs="${IW_JOBS:-$(nproc)}"
# Compiler cache entries hold paths relative to the checkout, so any clone reuses them.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
for preset in dev release; do
  echo "== ${preset}"
  cmake --preset "${preset}"
  cmake --build --preset "${preset}" -j"${jobs}"
  ctest --preset "${preset}" --output-on-failure -j"${jobs}"
done
echo "== fuzz"
cmake --preset fuzz
cmake --build --preset fuzz -j"${jobs}"
ctest --preset fuzz --output-on-failure
