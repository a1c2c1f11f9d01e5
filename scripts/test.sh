#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: page tests, host tests
# and the end-to-end tests of the real executable on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

echo "== page tests"
(cd pages && npx vitest run)

# The programs under test get a session bus of their own: without one GLib
# starts one that outlives them. The display never resets when its last
# client leaves, so a program starting at that moment still finds it.
echo "== host tests"
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" \
  dbus-run-session -- ctest --test-dir out --output-on-failure -j 4

echo "== end-to-end tests"
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" \
  dbus-run-session -- node --experimental-websocket --test --test-concurrency=1 tests/e2e/

echo "== Debian package"
bash scripts/check-package.sh
