#!/usr/bin/env bash
# Runs a built preset's tests and prints the highest proportional set size (Pss) that each test
# program reached, a test's child processes included, largest first: the figures behind
# cmake/TestMemory.cmake. Usage: scripts/measure-test-memory.sh [preset] [ctest arguments...]
# (default preset dev; for example `-L notecore -j4`).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
shift || true
source scripts/memory.sh

peaks="$(mktemp)"
trap 'rm -f "$peaks"' EXIT
ctest --preset "$preset" "$@" > "build/${preset}/measure-test-memory.log" 2>&1 &
ctest_pid=$!

# Each child of ctest is one test: its tree's Pss is kept under the name of the test's program.
declare -A peak
while kill -0 "$ctest_pid" 2>/dev/null; do
  for test_pid in $(child_pids "$ctest_pid"); do
    program="$(readlink "/proc/${test_pid}/exe" 2>/dev/null || true)"
    [ -n "$program" ] || continue
    program="${program##*/}"
    now="$(tree_pss_kib "$test_pid")"
    if [ "$now" -gt "${peak[$program]:-0}" ]; then
      peak[$program]="$now"
    fi
  done
  sleep 0.5
done
status=0
wait "$ctest_pid" || status=$?
for program in "${!peak[@]}"; do
  printf '%6d MiB  %s\n' $((peak[$program] / 1024)) "$program"
done | sort -rn
echo "ctest exited ${status}; its output is in build/${preset}/measure-test-memory.log"
