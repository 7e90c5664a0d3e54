#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the debug build with
# sanitizers (dev) and in the optimised build that users run (release). Both must pass. Then the
# Windows form of the plain C++ parts is cross-built with mingw-w64 and its tests run under
# wine64 (win64), and the note library's fuzz targets are built with clang (fuzz) and each runs
# a fixed number of inputs from the seed notes. IW_JOBS sets the parallel jobs (default: every
# core); links run fewer at a time, as the free memory allows (cmake/LinkPool.cmake). At the
# end, passed or not, it prints the peak resident memory of each build and test step.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-test-peers.sh
jobs="${IW_JOBS:-$(nproc)}"
source scripts/compiler-cache.sh

# The resident memory of a process and of all its descendants, in KiB. Pages shared between
# processes count once for each, so the sum errs high.
tree_rss_kib() {
  { cat /proc/[0-9]*/stat 2>/dev/null || true; } | awk -v root="$1" -v page_kib="$(($(getconf PAGESIZE) / 1024))" '
    {
      end = length($0)  # the command name in parentheses may hold spaces: fields follow its last ")"
      while (substr($0, end, 1) != ")") end--
      split(substr($0, end + 2), field, " ")
      parent[$1] = field[2]
      rss[$1] = field[22]
    }
    END {
      inside[root] = 1
      do {
        grown = 0
        for (pid in parent) if (!(pid in inside) && (parent[pid] in inside)) { inside[pid] = 1; grown = 1 }
      } while (grown)
      for (pid in inside) total += rss[pid] * page_kib
      print total + 0
    }'
}

# Writes the highest total of this script's process tree, sampled every second, to a file,
# while the script runs.
watch_peak() {
  local peak=0 now
  while kill -0 "$$" 2>/dev/null; do
    now="$(tree_rss_kib "$$")"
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
  echo "== peak resident memory (each step's processes together, sampled every second)"
  printf '%s\n' "${peaks[@]}"
}
trap finish EXIT

# step <name> <command...>: runs the command and keeps its peak resident memory.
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

for preset in dev release win64; do
  echo "== ${preset}"
  cmake --preset "${preset}"
  step "${preset} build" cmake --build --preset "${preset}" -j"${jobs}"
  step "${preset} test" ctest --preset "${preset}" --output-on-failure -j"${jobs}"
  # The debug build takes about 35 GB and the ones after it about 27 GB more: where the disk
  # cannot hold them all, the debug build goes once its tests have passed.
  if [ "${preset}" = dev ] && [ "$(df --output=avail -k build | tail -n 1)" -lt $((45 * 1024 * 1024)) ]; then
    echo "== removing build/dev: less than 45 GiB free for the builds that follow"
    rm -rf build/dev
  fi
done
echo "== fuzz"
cmake --preset fuzz
step "fuzz build" cmake --build --preset fuzz -j"${jobs}"
step "fuzz test" ctest --preset fuzz --output-on-failure
