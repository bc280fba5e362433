#!/usr/bin/env bash
# Builds and runs the process benchmark:
#   ./bench/run_bench.sh [--record FILE] [RUNS] [BUILD_DIR] [DIR]
# (default 100 runs per figure and five rounds, build directory build/, machine
# directories made in the system's temporary directory or in DIR). The targets are in
# bench/process_bench.cpp and docs/testing.md; the status is 1 when one is missed.
# --record FILE also puts the output, under the command and the machine's load, between
# "<!-- process_bench output -->" and "<!-- end of process_bench output -->" in FILE
# (docs/testing.md shows the table so).
set -euo pipefail
cd "$(dirname "$0")/.."
record=''
if [ "${1:-}" = --record ]; then
  record=$2
  shift 2
  grep -q '^<!-- process_bench output -->$' "$record" && grep -q '^<!-- end of process_bench output -->$' "$record" ||
    { echo "run_bench: $record has no process_bench output block" >&2; exit 2; }
fi
runs="${1:-100}"
build="${2:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${PIT_JOBS:-6}" --target process_bench >/dev/null
status=0
load_before=$(cut -d' ' -f1 /proc/loadavg)
output=$("$build/bin/process_bench" "$runs" 5 ${3:+"$3"}) || status=$?
printf '%s\n' "$output"
if [ -n "$record" ]; then
  block=$(mktemp)
  {
    echo "<!-- process_bench output -->"
    echo "    \$ ./bench/run_bench.sh --record $record${*:+ $*}"
    echo "    ($(date -u +%Y-%m-%d), $(nproc) processors, load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after)"
    printf '%s\n' "$output" | sed 's/^/    /'
    echo "<!-- end of process_bench output -->"
  } >"$block"
  awk -v block="$block" '
    /^<!-- process_bench output -->$/ { while ((getline line < block) > 0) print line; skip = 1; next }
    /^<!-- end of process_bench output -->$/ { skip = 0; next }
    !skip { print }' "$record" >"$record.new"
  mv "$record.new" "$record"
  rm -f "$block"
fi
exit $status
