#!/usr/bin/env bash
# The win64 build's test runner: runs a Windows program under wine64 in the build's own Wine
# prefix (the first argument), which it makes once with "wineboot -i" (about 7 s) under a lock,
# so tests started in parallel wait for one set-up. No display is needed. Debian 12's wine64
# has no /usr/bin entry, hence the full path. Wine's recycle bin is the freedesktop trash of
# XDG_DATA_HOME, which points into the prefix, as XDG_CONFIG_HOME does, so that tests never fill
# the user's own trash; no desktop menu entries are made. The server's socket folder, which it
# makes in TMPDIR and leaves behind, goes into the prefix too (Wine reaches the socket by a
# relative name, so the folder's path may be long).
set -euo pipefail
prefix="$1"
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME="$prefix/xdg-data" XDG_CONFIG_HOME="$prefix/xdg-config" TMPDIR="$prefix/tmp"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$TMPDIR"
wine=/usr/lib/wine/wine64
if [ ! -f "$prefix/.made" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/.made" ]; then
      "$wine" wineboot -i >/dev/null 2>&1
      touch "$prefix/.made"
    fi
  ) 9>"$prefix.lock"
fi
# The session's own processes (wineserver, and services.exe with its services, which the first
# program of a session starts) outlive the program that started them. Started by a test, they
# would inherit the test runner's pipes and keep it waiting, so a program with no descriptor
# but /dev/null starts the session first; the server then stays 10 s after its last client.
(
  for descriptor in /proc/"$BASHPID"/fd/*; do
    descriptor="${descriptor##*/}"
    if [ "$descriptor" -gt 2 ]; then eval "exec $descriptor>&-"; fi
  done
  exec </dev/null >/dev/null 2>&1
  /usr/lib/wine/wineserver -p10 || true
  "$wine" cmd /c exit || true
)
exec "$wine" "$@"
