#!/usr/bin/env bash
# Builds and runs the process benchmark: ./bench/run_bench.sh [RUNS] [BUILD_DIR] [DIR]
# (default 100 runs per figure and five rounds, build directory build/, machine
# directories made in the system's temporary directory or in DIR). Targets: every command
# at most 2 times the minimal program (a Veltor7 commit 3 times), at most 8 MiB per run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-100}"
build="${2:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j6 --target process_bench >/dev/null
"$build/bin/process_bench" "$runs" 5 ${3:+"$3"}
