#!/usr/bin/env bash
# The win64 build's runner for tests that make windows: run-under-wine.sh inside an X display of
# their own (xvfb-run -a, 1920 x 1080; without a display Wine makes no window). Wine's desktop
# process holds the display it was started with, so the prefix's Wine session ends with the
# display: its tests share the prefix one at a time (a ctest resource lock).
set -euo pipefail
if [ -z "${IW_WINE_DISPLAY_STARTED:-}" ]; then
  IW_WINE_DISPLAY_STARTED=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" "$@"
fi
prefix="$1"
status=0
"$(dirname "$0")/run-under-wine.sh" "$@" || status=$?
# The server's socket folder is named in the prefix and found in TMPDIR, which run-under-wine.sh
# points into the prefix; with any other TMPDIR the server is not reached and an empty folder is
# left there.
export WINEPREFIX="$prefix" TMPDIR="$prefix/tmp"
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true
exit "$status"
