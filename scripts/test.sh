#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the debug build with
# sanitizers (dev) and in the optimised build that users run (release). Both must pass. Then the
# Windows form of the plain C++ parts is cross-built with mingw-w64 and its tests run under
# wine64 (win64), and the note library's fuzz targets are built with clang (fuzz) and each runs
# a fixed number of inputs from the seed notes. IW_JOBS sets the parallel jobs (default: every
# core); links run fewer at a time, as the free memory allows (cmake/LinkPool.cmake). At the
# end, passed or not, it prints the peak memory of each build and test step. The tests run at
# most as many at a time as two thirds of the memory available at the step's start holds, by the
# peaks each test program is known to reach (cmake/TestMemory.cmake); IW_TEST_MEMORY_MAX (bytes,
# for example 12G) runs the test steps in a memory cgroup of that limit, where one can be made.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-test-peers.sh
jobs="${IW_JOBS:-$(nproc)}"
source scripts/compiler-cache.sh

source scripts/memory.sh

# Writes the highest total of this script's process tree, sampled every second, to a file,
# while the script runs.
watch_peak() {
  local peak=0 now
  while kill -0 "$$" 2>/dev/null; do
    now="$(tree_pss_kib "$$")"
    if [ "$now" -gt "$peak" ]; then
      peak="$now"
      echo "$peak" > "$1"
    fi
    sleep 1
  done
}

peaks=()
watcher=""
record=""
finish() {
  [ -z "$watcher" ] || kill -KILL "$watcher" 2>/dev/null || true
  [ -z "$record" ] || rm -f "$record"
  [ ${#peaks[@]} -gt 0 ] || return 0
  echo "== peak proportional memory (Pss of each step's processes together, sampled every second)"
  printf '%s\n' "${peaks[@]}"
}
trap finish EXIT

# step <name> <command...>: runs the command and keeps its peak memory.
step() {
  local name="$1" status=0
  shift
  record="$(mktemp)"
  echo 0 > "$record"
  watch_peak "$record" &
  watcher=$!
  "$@" || status=$?
  # Killed outright: the watcher, a copy of this shell, would otherwise run the exit trap.
  kill -KILL "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  watcher=""
  peaks+=("$(printf '%-13s %6d MiB' "$name" $(($(cat "$record") / 1024)))")
  rm -f "$record"
  record=""
  return "$status"
}

# run_tests <preset>: the preset's tests, as many at a time as the jobs and the memory allow.
run_tests() {
  local slots_file="$PWD/build/$1/test-memory.json"
  if [ -n "${IW_TEST_MEMORY_MAX:-}" ]; then
    run_with_memory_max "$(numfmt --from=iec "${IW_TEST_MEMORY_MAX}")" \
      bash -c 'source scripts/memory.sh && write_test_memory_slots "$1" && shift && exec "$@"' \
      limited "$slots_file" ctest --preset "$1" --output-on-failure -j"${jobs}" --resource-spec-file "$slots_file"
  else
    write_test_memory_slots "$slots_file"
    ctest --preset "$1" --output-on-failure -j"${jobs}" --resource-spec-file "$slots_file"
  fi
}

for preset in dev release win64 fuzz; do
  echo "== ${preset}"
  cmake --preset "${preset}"
  step "${preset} build" cmake --build --preset "${preset}" -j"${jobs}"
  step "${preset} test" run_tests "${preset}"
  # The debug build takes about 24 GB and the ones after it about 8 GB more, beside the compiler
  # cache and the files the tests write: where the disk cannot hold them all, the debug build
  # goes once its tests have passed.
  if [ "${preset}" = dev ] && [ "$(df --output=avail -k build | tail -n 1)" -lt $((45 * 1024 * 1024)) ]; then
    echo "== removing build/dev: less than 45 GiB free for the builds that follow"
    rm -rf build/dev
  fi
done
