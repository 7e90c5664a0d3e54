#!/usr/bin/env bash
# Installs what is missing, builds the optimised build and starts the program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)"
exec build/release/bin/inkwarden_tandro "$@"
