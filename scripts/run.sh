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
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  echo "No display was set: Corvastel runs on the virtual display $DISPLAY."
  echo "To see it, take a screenshot from another shell:"
  echo "  DISPLAY=$DISPLAY import -window root corvastel.png"
fi
exec ./out/corvastel "$@"
