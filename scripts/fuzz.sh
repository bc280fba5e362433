#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/) with clang and libFuzzer into build-fuzz/ and runs each
# for SECONDS on its corpus, several at a time; then prints executions, corpus size and
# findings per target. Exit status 1 when any target found something.
#
# Usage: scripts/fuzz.sh [--record FILE] SECONDS [TARGET...]      (default: every target)
#   --record FILE also writes the figures it prints to FILE, with the command that made them
#                 (docs/figures/fuzz.txt is such a file: docs/testing.md shows it)
#   FUZZ_JOBS     targets run at once (default: the number of cores, at most 6)
#   FUZZ_DIR      build directory (default: build-fuzz)
#   TMPDIR        where the targets' temporary directories go (default: /dev/shm if writable)
#
# A target's dictionary (libFuzzer -dict) is tests/fuzz/dict/TARGET.dict or, without one, the
# tool's (tests/fuzz/dict/nk.dict for nk_command_line). Each target's working corpus is FUZZ_DIR/corpus/TARGET (seeded from tests/fuzz/corpus/TARGET
# and kept between runs); what it finds goes to FUZZ_DIR/findings/TARGET/ (crash-*, leak-*,
# timeout-*, oom-*), its log to FUZZ_DIR/logs/TARGET.log. Reproduce a finding with
#   FUZZ_DIR/targets/TARGET FUZZ_DIR/findings/TARGET/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

record=""
command_line="scripts/fuzz.sh $*"
if [ "${1:-}" = "--record" ]; then
  record=${2:?usage: scripts/fuzz.sh [--record FILE] SECONDS [TARGET...]}
  shift 2
fi
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh [--record FILE] SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
dir=${FUZZ_DIR:-build-fuzz}
cores=$(nproc)
jobs=${FUZZ_JOBS:-$((cores < 6 ? cores : 6))}

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing; scripts/setup.sh installs it (scripts/packages.txt)" >&2
  exit 2
fi
CC=clang CXX=clang++ cmake -S tests/fuzz -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j"$jobs" >/dev/null

# The targets write their machine directories and tool files into temporary directories:
# memory is the place for them when there is one (a disk write of a 16 MiB image per input
# costs a machine_dir run half its time).
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(ls "$dir/targets")
fi

# The target's dictionary: tests/fuzz/dict/TARGET.dict, else the tool's (nk.dict for nk_...).
dictionary_of() {
  local d
  for d in "tests/fuzz/dict/$1.dict" "tests/fuzz/dict/${1%%_*}.dict"; do
    [ -f "$d" ] && { echo "-dict=$d"; return; }
  done
}

run_target() {
  local t=$1
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t" "$dir/logs"
  cp -n tests/fuzz/corpus/"$t"/* "$dir/corpus/$t/" 2>/dev/null || true
  local -a dict=()
  read -r -a dict <<<"$(dictionary_of "$t")"
  # New inputs go to the working corpus; the seeds stay as committed. A run that ends on a
  # finding leaves it in findings/ and its report at the end of the log.
  "$dir/targets/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/$t/" "${dict[@]}" \
    "$dir/corpus/$t" >"$dir/logs/$t.log" 2>&1 || true
}

start=$SECONDS
running=0
for t in "${targets[@]}"; do
  if [ ! -x "$dir/targets/$t" ]; then
    echo "fuzz: no target $t (see $dir/targets/)" >&2
    exit 2
  fi
  rm -f "$dir/findings/$t"/* 2>/dev/null || true
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

found=0
total=0
# The figures go to standard output and, with --record, to the record file as well.
figures="$dir/figures.txt"
{
printf '%-22s %12s %8s %9s\n' target executions corpus findings
for t in "${targets[@]}"; do
  log="$dir/logs/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  execs=${execs:-0}
  corpus=$(find "$dir/corpus/$t" -type f | wc -l)
  findings=$(find "$dir/findings/$t" -type f | wc -l)
  # A target that died before its statistics (a crash at start-up) counts as a finding.
  if [ "$findings" -eq 0 ] && ! grep -q '^stat::number_of_executed_units' "$log"; then
    findings=1
  fi
  printf '%-22s %12s %8s %9s\n' "$t" "$execs" "$corpus" "$findings"
  total=$((total + execs))
  found=$((found + findings))
done
printf '%-22s %12s %8s %9s\n' total "$total" "" "$found"
echo "fuzz: ${#targets[@]} targets, ${seconds} s each, $((SECONDS - start)) s in all"
} >"$figures"
cat "$figures"
if [ -n "$record" ]; then
  { echo "\$ FUZZ_JOBS=$jobs $command_line   ($(date -u +%Y-%m-%d), $(nproc) processors)"; cat "$figures"; } >"$record"
fi
if [ "$found" -gt 0 ]; then
  echo "fuzz: findings in $dir/findings/ (logs in $dir/logs/)" >&2
  for t in "${targets[@]}"; do
    if grep -q -E '^==[0-9]+==ERROR|^SUMMARY|fuzz check failed|deadly signal|uncaught exception' "$dir/logs/$t.log"; then
      echo "---- $t" >&2
      grep -m 12 -E 'ERROR|SUMMARY|fuzz check failed|deadly signal|uncaught|#[0-9]+ 0x' "$dir/logs/$t.log" >&2 || true
    fi
  done
  exit 1
fi
