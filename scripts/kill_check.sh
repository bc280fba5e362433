#!/usr/bin/env bash
# Crash consistency: runs each committing command of tests/kill/commits.txt on a fresh copy
# of its machine and kills it with SIGKILL at POINTS points: half before one of its system
# calls (strace -e inject=SYSCALL:signal=KILL:when=N, spread over the whole run), half after
# a random time within one and a half times an uninterrupted run. After every kill the machine
# directory must load (`pcsim show`) and every image must be one the uninterrupted run
# committed: the machine's first image, the final one, or one in between (a flash that is
# erased and then programmed commits each step). An image is what a run started then would
# load: its file with the machine's journal applied (tests/kill/stored_image).
#
# The images a run commits are recorded in one uninterrupted run, held before each commit
# (tests/kill/stop_at_commits, built beside the tests).
#
# Usage: scripts/kill_check.sh [--bin DIR] [--harness FILE] [--reader FILE] [--table FILE] [POINTS]
#   (defaults: build/bin, build/tests/kill/stop_at_commits, build/tests/kill/stored_image,
#   tests/kill/commits.txt, 100)
#   KILL_SEED   seed of the random choices (default: the time); printed, so a run repeats
#   KILL_JOBS   rows checked at once (default: the number of processors)
# A failing point leaves its machine in $KILL_KEEP (default: build/kill-failures/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
self=$root/scripts/kill_check.sh

# Image names of a machine directory (the keys of profile.json's "images").
images_of() {
  sed -n '/"images"/,/}/p' "$1/profile.json" | sed -n 's/^ *"\([^"]*\)": *[0-9]*,\{0,1\}$/\1/p'
}

# "image hash" lines of a machine directory, for the images of the row's machine.
state_of() {
  local name
  for name in $(images_of "$template"); do
    if [ -f "$1/$name.bin" ]; then
      echo "$name $("$reader" "$1" "$name" | sha256sum | cut -c1-64)"
    else
      echo "$name missing"
    fi
  done
}

bin=$root/build/bin
harness=$root/build/tests/kill/stop_at_commits
reader=$root/build/tests/kill/stored_image
table=$root/tests/kill/commits.txt
points=100
while [ $# -gt 0 ]; do
  case $1 in
    --state) template=$2; state_of "$3"; exit 0 ;;  # the harness's hook (below)
    --bin) bin=$(cd "$2" && pwd); shift 2 ;;
    --harness) harness=$(realpath "$2"); shift 2 ;;
    --reader) reader=$(realpath "$2"); shift 2 ;;
    --table) table=$2; shift 2 ;;
    *) points=$1; shift ;;
  esac
done
keep=${KILL_KEEP:-$root/build/kill-failures}
seed=${KILL_SEED:-$(date +%s)}
jobs=${KILL_JOBS:-$(nproc)}
command -v strace >/dev/null || { echo "kill_check: strace is missing (scripts/packages.txt)" >&2; exit 2; }
[ -x "$harness" ] || { echo "kill_check: no $harness (build the tests first)" >&2; exit 2; }
[ -x "$reader" ] || { echo "kill_check: no $reader (build the tests first)" >&2; exit 2; }

# Machines are copied for every point: memory is the place for them when there is one.
scratch=${TMPDIR:-/tmp}
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d "$scratch/kill-check-XXXXXX")
trap 'rm -rf "$work"' EXIT

# run_cmd DIR KIND [ARG]: the row's command on machine DIR with its keys; KIND is plain,
# trace (ARG: trace file), inject (ARG: "syscall count") or timeout (ARG: seconds).
run_cmd() {
  local dir=$1 kind=$2 arg=${3:-} cwd
  cwd=$(mktemp -d "$w/cwd-XXXXXX")
  local -a prefix=()
  case $kind in
    trace) prefix=(strace -f -qq -o "$arg") ;;
    commits) prefix=("$harness" "$self --reader $reader --state $template $dir >>$arg") ;;
    inject) set -- $arg
            prefix=(strace -f -qq -o /dev/null -e trace="$1" -e inject="$1:signal=KILL:when=$2") ;;
    timeout) prefix=(timeout -s KILL "$arg") ;;
  esac
  local status=0
  # The subshell's own stderr too: bash reports a job killed by a signal there.
  [ -n "$files" ] && cp -a "$files/." "$cwd/"
  (cd "$cwd" && PCSIM_MACHINE=$dir "${prefix[@]}" "$bin/$tool" "${args[@]}" <"$w/keys") \
    >/dev/null 2>&1 || status=$?
  rm -rf "$cwd"
  return $status
}

# check_row ROW LINE: every point of one row of the table, in its own directory $work/rowROW;
# prints the row's lines and ends with status 1 when a point failed.
check_row() {
  local row=$1 tool preset keyspec rest
  read -r tool preset keyspec rest <<<"$2"
  w=$work/row$row
  mkdir -p "$w"
  RANDOM=$((seed + row))  # each row its own sequence, the same for the same seed
  files=''  # PRESET+FILES: the files of tests/kill/FILES/ in the working directory of each run
  if [[ $preset == *+* ]]; then
    files=$root/tests/kill/${preset#*+}
    preset=${preset%%+*}
  fi
  read -r -a args <<<"${rest:-}"
  local keys=''
  [ "$keyspec" != - ] && keys=$keyspec
  printf "$keys" >"$w/keys"
  local label="$tool ${args[*]:-} on $preset"
  template=$w/template
  "$bin/pcsim" new "$preset" "$template" >/dev/null

  # The uninterrupted run: its system calls, its duration, and every image it commits.
  cp -a "$template" "$w/ref"
  run_cmd "$w/ref" trace "$w/trace" || true
  local -a calls occurrence=()
  mapfile -t calls < <(grep -E '^[0-9]+ +[a-z_0-9]+\(' "$w/trace" | sed -E 's/^[0-9]+ +//; s/\(.*//')
  rm -rf "$w/ref"
  cp -a "$template" "$w/ref"
  local t0 t1 duration_us
  t0=$(date +%s%N)
  run_cmd "$w/ref" plain || true
  t1=$(date +%s%N)
  duration_us=$(((t1 - t0) / 1000))
  rm -rf "$w/ref"
  cp -a "$template" "$w/ref"
  state_of "$template" >"$w/allowed"
  run_cmd "$w/ref" commits "$w/allowed" || true
  rm -rf "$w/ref"
  if [ "$(wc -l <"$w/allowed")" -le "$(images_of "$template" | wc -l)" ]; then
    echo "kill_check: $label: the run's committed images could not be recorded" >&2
    return 2
  fi
  sort -u -o "$w/allowed" "$w/allowed"

  # Occurrence number of each call among those of its name, for strace's when=.
  local -A seen=()
  local c
  for c in "${calls[@]}"; do
    seen[$c]=$((${seen[$c]:-0} + 1))
    occurrence+=("${seen[$c]}")
  done
  local n=${#calls[@]}

  local at_calls=$((points / 2)) row_failures=0 p i us where problem line kept
  for ((p = 0; p < points; p++)); do
    cp -a "$template" "$w/m"
    if [ $p -lt $at_calls ] && [ "$n" -gt 0 ]; then
      # Spread over the run from a random start, so repeated runs meet other calls.
      i=$(( (RANDOM + p * n / (at_calls > 0 ? at_calls : 1)) % n ))
      where="before system call $((i + 1)) of $n (${calls[$i]} #${occurrence[$i]})"
      run_cmd "$w/m" inject "${calls[$i]} ${occurrence[$i]}" || true
    else
      us=$((1 + (RANDOM * 32768 + RANDOM) % (duration_us * 3 / 2 + 1)))  # timeout 0 would not kill
      where="after $us us"
      run_cmd "$w/m" timeout "$(printf '%d.%06d' $((us / 1000000)) $((us % 1000000)))" || true
    fi
    problem=''
    if ! "$bin/pcsim" show "$w/m" >/dev/null 2>"$w/show.err"; then
      problem="the machine does not load: $(head -1 "$w/show.err")"
    else
      while read -r line; do
        grep -qxF "$line" "$w/allowed" || problem="image ${line%% *} is neither committed state (${line#* })"
      done < <(state_of "$w/m")
    fi
    if [ -n "$problem" ]; then
      row_failures=$((row_failures + 1))
      mkdir -p "$keep"
      kept="$keep/row$row-point$p"
      rm -rf "$kept"
      mv "$w/m" "$kept"
      echo "FAIL: $label, killed $where: $problem (kept in $kept)"
    else
      rm -rf "$w/m"
    fi
  done
  echo "$label: $points points, $n system calls, $row_failures failed"
  rm -rf "$w"
  [ "$row_failures" -eq 0 ]
}

# The rows run side by side, KILL_JOBS at a time; their lines are printed in table order.
echo "kill_check: seed $seed, $points points per command, $jobs rows at a time"
rows=()
while read -r line; do
  case $line in ''|'#'*) continue ;; esac
  rows+=("$line")
done <"$table"
declare -A pid_of=()
for ((r = 0; r < ${#rows[@]}; r++)); do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  check_row $((r + 1)) "${rows[$r]}" >"$work/out$r" 2>&1 &
  pid_of[$r]=$!
done
failed_rows=0
status=0
for ((r = 0; r < ${#rows[@]}; r++)); do
  wait "${pid_of[$r]}" || { s=$?; failed_rows=$((failed_rows + 1)); [ $s -gt $status ] && status=$s; }
  cat "$work/out$r"
done
echo "kill_check: $((${#rows[@]} * points)) points in ${#rows[@]} rows, $failed_rows rows with failures"
exit $status
