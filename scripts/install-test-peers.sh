#!/usr/bin/env bash
# Installs the tests' real protocol peers, and the window managers the screen tests run the
# program under.
set -euo pipefail

# The screen tests show the program on a private X server bare, managed by openbox and composited
# by xcompmgr. Idempotent: apt runs only when one of them is missing.
window_managers=(openbox xcompmgr)
missing=()
for package in "${window_managers[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Real protocol peers for the tests (npm packages pinned in tests/peers/package-lock.json).
# A Node.js already on PATH serves; otherwise Debian's nodejs and npm are installed. npm ci
# runs again whenever the lock changed since the last install (its hash is kept in
# node_modules).
peers="$(cd "$(dirname "$0")/.." && pwd)/tests/peers"
stamp="$peers/node_modules/.package-lock.sha256"
lock_hash="$(sha256sum "$peers/package-lock.json" | cut -d' ' -f1)"
if [ ! -d "$peers/node_modules" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$lock_hash" ]; then
  if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends nodejs npm
  fi
  (cd "$peers" && npm ci --no-audit --no-fund)
  echo "$lock_hash" > "$stamp"
fi
