#!/usr/bin/env bash
# Builds and runs the process benchmark: ./bench/run_process_bench.sh [N] [BUILD_DIR] [DIR]
# (default 200 runs of each command, build directory build/, machine directories made in the
# system's temporary directory or in DIR). Target: ratio at most 2.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-200}"
build="${2:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target process_bench nk_exe lorq707_exe bench_minimal_program >/dev/null
"$build/bin/process_bench" "$runs" ${3:+"$3"}
