#!/usr/bin/env bash
# Set up (Debian packages), build, and start the analyzer with the given files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build"
program="$here/build/bin/quilvo-n"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: the analyzer is a desktop program and needs one." >&2
  echo "To run it in a virtual display:  xvfb-run -a -s '-screen 0 1280x800x24' $program $*" >&2
  exit 1
fi
exec "$program" "$@"
