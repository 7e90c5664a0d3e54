#!/usr/bin/env bash
# Installs what is missing, builds the debug build with sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev --output-on-failure -j"$(nproc)"
