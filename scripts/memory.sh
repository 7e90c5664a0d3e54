# Sourced by the test scripts: the memory of process trees and the memory a run may use.

# Each process as "<pid> <parent pid>".
process_parents() {
  { cat /proc/[0-9]*/stat 2>/dev/null || true; } | awk '
    {
      end = length($0)  # the command name in parentheses may hold spaces: fields follow its last ")"
      while (substr($0, end, 1) != ")") end--
      split(substr($0, end + 2), field, " ")
      print $1, field[2]
    }'
}

# The pids of a process's direct children.
child_pids() {
  process_parents | awk -v root="$1" '$2 == root { print $1 }'
}

# The pids of a process and of all its descendants.
tree_pids() {
  process_parents | awk -v root="$1" '
    { parent[$1] = $2 }
    END {
      inside[root] = 1
      do {
        grown = 0
        for (pid in parent) if (!(pid in inside) && (parent[pid] in inside)) { inside[pid] = 1; grown = 1 }
      } while (grown)
      for (pid in inside) if (pid in parent) print pid
    }'
}

# The proportional set size of a process and of all its descendants, in KiB: each page shared
# between processes counts once in all, split among the processes that map it.
tree_pss_kib() {
  local pid files=()
  for pid in $(tree_pids "$1"); do
    files+=("/proc/${pid}/smaps_rollup")
  done
  [ ${#files[@]} -gt 0 ] || { echo 0; return; }
  { cat "${files[@]}" 2>/dev/null || true; } | awk '/^Pss:/ { total += $2 } END { print total + 0 }'
}

# The folder of this shell's memory cgroup, with the names of its limit and usage files:
# "<folder> <limit file> <usage file>", or nothing where there is none to read.
memory_cgroup() {
  local line path
  while IFS= read -r line; do
    path="${line#*:*:}"
    case "$line" in
      0::*)
        for root in /sys/fs/cgroup /sys/fs/cgroup/unified; do
          if [ -f "${root}${path}/memory.max" ]; then
            echo "${root}${path%/} memory.max memory.current"
            return
          fi
        done ;;
      *:memory:*)
        if [ -f "/sys/fs/cgroup/memory${path}/memory.limit_in_bytes" ]; then
          echo "/sys/fs/cgroup/memory${path%/} memory.limit_in_bytes memory.usage_in_bytes"
          return
        fi ;;
    esac
  done < /proc/self/cgroup
}

# The memory this shell's processes may still take, in KiB: what the system has available, or
# less where the shell's memory cgroup is limited below that.
available_kib() {
  local available cgroup folder limit_file usage_file limit usage
  available="$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)"
  cgroup="$(memory_cgroup)"
  if [ -n "$cgroup" ]; then
    read -r folder limit_file usage_file <<< "$cgroup"
    limit="$(cat "${folder}/${limit_file}")"
    usage="$(cat "${folder}/${usage_file}")"
    if [ "$limit" != max ] && [ $(((limit - usage) / 1024)) -lt "$available" ]; then
      available=$(((limit - usage) / 1024))
    fi
  fi
  echo "$available"
}

# run_with_memory_max <bytes> <command...>: runs the command in a memory cgroup of its own, made
# below this shell's and limited to the bytes, and removes the cgroup after it. Fails where no
# cgroup can be made here.
run_with_memory_max() {
  local max="$1" cgroup folder limit_file usage_file child status=0
  shift
  cgroup="$(memory_cgroup)"
  if [ -z "$cgroup" ]; then
    echo "no memory cgroup to limit the run in" >&2
    return 1
  fi
  read -r folder limit_file usage_file <<< "$cgroup"
  child="${folder}/iw-run-$$"
  if ! mkdir "$child" 2>/dev/null || ! echo "$max" > "${child}/${limit_file}"; then
    rmdir "$child" 2>/dev/null || true
    echo "cannot make a limited memory cgroup below ${folder}" >&2
    return 1
  fi
  bash -c 'echo "$$" > "$1/cgroup.procs" && shift && exec "$@"' limited "$child" "$@" || status=$?
  # The cgroup can go once its last process has ended.
  local tries=0
  while ! rmdir "$child" 2>/dev/null && [ $((tries += 1)) -lt 30 ]; do sleep 1; done
  return "$status"
}

# write_test_memory_slots <file>: CTest's resource file for one test step: "memory" slots of
# 64 MiB, as many as two thirds of the memory available now hold. Each test takes the slots of
# its program's known peak (cmake/TestMemory.cmake). Run from the checkout's top folder.
write_test_memory_slots() {
  local slots=$(($(available_kib) * 2 / 3 / (64 * 1024))) largest_mib
  # A test whose claim exceeds the slots would never run: the slots hold at least the largest.
  largest_mib="$(grep -oE '^set\(IW_TEST_MEMORY_[A-Za-z0-9_]+ [0-9]+' cmake/TestMemory.cmake \
    | awk '{ print $2 }' | sort -n | tail -n 1)"
  if [ "$slots" -lt $(((largest_mib + 63) / 64)) ]; then
    slots=$(((largest_mib + 63) / 64))
  fi
  cat > "$1" <<SLOTS
{
  "version": { "major": 1, "minor": 0 },
  "local": [ { "memory": [ { "id": "0", "slots": ${slots} } ] } ]
}
SLOTS
  echo "== tests within ${slots} slots of 64 MiB"
}
