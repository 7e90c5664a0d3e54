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

# watch_peak <pid> <file>: writes the highest total of the process's tree, sampled every
# second, to the file, while the script runs.
watch_peak() {
  local peak=0 now
  while kill -0 "$$" 2>/dev/null; do
    now="$(tree_pss_kib "$1")"
    if [ "$now" -gt "$peak" ]; then
      peak="$now"
      echo "$peak" > "$2"
    fi
    sleep 1
  done
}

# One line for each finished step, in files named by the step's start so they list in order.
peaks_dir="$(mktemp -d)"
finish() {
  # Subshells (the peak watchers) end here too: only the script itself reports.
  [ "$BASHPID" = "$$" ] || return 0
  if compgen -G "${peaks_dir}/*.line" >/dev/null; then
    echo "== peak proportional memory (Pss of each step's processes together, sampled every second)"
    cat "${peaks_dir}"/*.line
  fi
  rm -rf "$peaks_dir"
}
trap finish EXIT

# step <name> <command...>: runs the command and keeps the peak memory of the shell running it
# with all its processes.
step() {
  local name="$1" status=0 record watcher shell="$BASHPID"
  shift
  record="${peaks_dir}/$(date +%s%N)"
  echo 0 > "${record}.kib"
  # The pid is taken before the watcher starts: in its own process BASHPID names the watcher.
  watch_peak "$shell" "${record}.kib" &
  watcher=$!
  "$@" || status=$?
  # Killed outright: the watcher, a copy of this shell, would otherwise run the exit trap.
  kill -KILL "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  printf '%-13s %6d MiB\n' "$name" $(($(cat "${record}.kib") / 1024)) > "${record}.line"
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

# build_and_test <preset>: configures and builds the preset, then runs its tests.
build_and_test() {
  echo "== $1"
  cmake --preset "$1"
  step "$1 build" cmake --build --preset "$1" -j"${jobs}"
  step "$1 test" run_tests "$1"
}

# The Windows form and the fuzz targets, each built and tested.
windows_and_fuzz() {
  build_and_test win64
  build_and_test fuzz
}

build_and_test dev
# The debug build takes about 24 GB and the ones after it about 8 GB more, beside the compiler
# cache and the files the tests write: where the disk cannot hold them all, the debug build goes
# once its tests have passed.
if [ "$(df --output=avail -k build | tail -n 1)" -lt $((45 * 1024 * 1024)) ]; then
  echo "== removing build/dev: less than 45 GiB free for the builds that follow"
  rm -rf build/dev
fi

echo "== release"
cmake --preset release
step "release build" cmake --build --preset release -j"${jobs}"
step "release test" run_tests release
windows_and_fuzz
