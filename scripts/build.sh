#!/usr/bin/env bash
# Builds the pages and the host (both executables, tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
# Once configured, ninja itself configures again when a CMake file changes.
if [ ! -f out/build.ninja ]; then
  cmake -S . -B out -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# JOBS limits the parallel compiles on a shared machine.
ninja -C out ${JOBS:+-j "$JOBS"}
