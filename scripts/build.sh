#!/usr/bin/env bash
# Builds the pages and the host (both executables, tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B out -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C out
