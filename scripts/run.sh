#!/usr/bin/env bash
# Sets everything up and runs Corvastel on the current display, or on a
# virtual one when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

helpers=()
work=$(mktemp -d)
cleanup() {
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

launcher=()
if [ -z "${DISPLAY:-}" ]; then
  # A virtual display that shows what a desktop shows, with a visible
  # background; its programs go after Corvastel.
  source scripts/virtual-desktop.sh
  start_virtual_desktop 1600x900 "$work"
  # The compositor paints the root from the pixmap named in _XROOTPMAP_ID,
  # which hsetroot sets (xsetroot -solid sets none: the compositor shows grey).
  hsetroot -solid "#3b6e8f" >/dev/null
  # Without a session bus GLib would start one that outlives Corvastel.
  launcher=(dbus-run-session --)
  echo "No display was set: Corvastel runs on the virtual display $DISPLAY."
  echo "To see it, take a screenshot from another shell:"
  echo "  DISPLAY=$DISPLAY import -window root corvastel.png"
fi
# The launcher (if any) ends after Corvastel; the pid file names Corvastel.
"${launcher[@]}" bash -c 'echo $$ >"$0"; exec "$@"' "$work/pid" ./out/corvastel "$@" &
LAUNCH_PID=$!
for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.05; done
APP_PID=$(cat "$work/pid")
# Ctrl+C or a stop of this script ends Corvastel through its normal exit path.
interrupted=0
trap 'interrupted=1; kill -TERM "$APP_PID" 2>/dev/null || true' INT TERM
status=0
wait "$LAUNCH_PID" || status=$?
# A signal interrupts a wait; the next one waits for the exit itself.
while [ "$interrupted" = 1 ]; do
  interrupted=0
  status=0
  wait "$LAUNCH_PID" || status=$?
done
exit "$status"
