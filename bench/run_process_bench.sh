#!/usr/bin/env bash
# Builds and runs one process benchmark:
#   ./bench/run_process_bench.sh BENCH TOOL_TARGET [N] [BUILD_DIR] [DIR]
# (default 200 runs of each command, build directory build/, machine directory made in the
# system's temporary directory or in DIR). Target: ratio at most 2.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$1 tool=$2
runs="${3:-200}"
build="${4:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target "$bench" "$tool" bench_minimal_program >/dev/null
"$build/bin/$bench" "$runs" ${5:+"$5"}
