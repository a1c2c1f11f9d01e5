#!/usr/bin/env bash
# Sets everything up and runs Corvastel on the current display, or on a
# virtual one when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:77
  Xvfb "$DISPLAY" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  trap 'kill "$WM_PID" "$XVFB_PID" 2>/dev/null || true' EXIT
  echo "No display was set: Corvastel runs on the virtual display $DISPLAY."
  echo "To see it, take a screenshot from another shell:"
  echo "  DISPLAY=$DISPLAY import -window root corvastel.png"
fi
./out/corvastel "$@" &
APP_PID=$!
# Ctrl+C or a stop of this script ends Corvastel through its normal exit path.
trap 'kill -TERM "$APP_PID" 2>/dev/null || true' INT TERM
status=0
wait "$APP_PID" || status=$?
# A signal interrupts the first wait; the second waits for the exit itself.
if kill -0 "$APP_PID" 2>/dev/null; then wait "$APP_PID" || status=$?; fi
exit "$status"
