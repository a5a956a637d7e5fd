#!/usr/bin/env bash
# Measures the Flash control on a virtual display: time to the first frame of the first movie
# (with the time of each start-up step) and of a later one in the same page, loaded as it comes
# and loaded ahead, alone and in a show window; the memory of the process tree while a movie
# plays, and, in a process of its own, that of an empty page of the same profile: the floor.
# Extra arguments go to the benchmark, e.g. --benchmark_repetitions=5.
# Usage: bench/flash/figures.sh [build folder, default build] [benchmark arguments]
set -euo pipefail
build=${1:-build}
shift || true
cmake --build "$build" --target flash_bench >/dev/null
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/flash_bench" "$@" 2>/dev/null; }
run --benchmark_filter=EmptyPageMemory "$@"
run --benchmark_filter=-EmptyPageMemory "$@"
