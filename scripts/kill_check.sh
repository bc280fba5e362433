#!/usr/bin/env bash
# Crash consistency: runs each committing command of tests/kill/commits.txt on a fresh copy
# of its machine and kills it with SIGKILL at POINTS points: half before one of its system
# calls (strace -e inject=SYSCALL:signal=KILL:when=N, spread over the whole run), half after
# a random time within one and a half times an uninterrupted run. After every kill:
#
# - the machine directory must load (`pcsim show`);
# - every image must be one the uninterrupted run committed: the machine's first image, the
#   final one, or one in between (an image is what a run started then would load: its file
#   with the machine's journal applied, tests/kill/stored_image);
# - every stored item must be whole: each line of the decoded summary `pcsim show` prints is
#   the old one (before the command) or the new one (after the uninterrupted run), or the
#   point lies in one of the documented windows of tests/kill/windows.txt, where a write of
#   several steps leaves items part-way (as a power loss does on a real notebook). A
#   part-way item outside every window of the row fails the point.
#
# Each point falls in one class: old (every item as before), new (every item as after),
# old and new (each item whole, some not yet written), or a window by its name. The check
# prints how many points fell in each class, per command and in all; --record FILE keeps
# those lines (docs/testing.md's figures come from such a file).
#
# The images a run commits are recorded in one uninterrupted run, held before each commit
# (tests/kill/stop_at_commits, built beside the tests).
#
# Usage: scripts/kill_check.sh [--bin DIR] [--harness FILE] [--reader FILE] [--table FILE]
#                              [--windows FILE] [--record FILE] [POINTS]
#        scripts/kill_check.sh --classify TOOL PRESET OLD NEW NOW   (one point's class, from
#                              files of item lines; tests/kill/classify_test.sh)
#   (defaults: build/bin, build/tests/kill/stop_at_commits, build/tests/kill/stored_image,
#   tests/kill/commits.txt, tests/kill/windows.txt, no record, 100)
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

# The stored items `pcsim show` prints: the lines of its decoded summary, after the images
# and before the board options.
items_of() {
  awk '/^images:$/ { part = 1; next }
       part == 1 && /^$/ { part = 2; next }
       part == 2 && /^board options/ { exit }
       part == 2 && NF { print }' "$1"
}

# classify OLD NEW NOW: the class of the items NOW (files of item lines) against the items
# before and after the command: "old", "new", "old and new", or "part-way" followed by the
# lines that are neither ("+ line": a line of neither; "- line": one both have, gone).
classify() {
  awk 'FILENAME == ARGV[1] { old[$0]++; nold++; next }
       FILENAME == ARGV[2] { new[$0]++; nnew++; next }
       { now[$0]++; nnow++ }
       END {
         same_old = nnow == nold; same_new = nnow == nnew
         for (l in now) {
           if (now[l] != old[l]) same_old = 0
           if (now[l] != new[l]) same_new = 0
           if (now[l] > (old[l] > new[l] ? old[l] : new[l])) odd[++n] = "+ " l
         }
         for (l in old) if (l in new && !(l in now)) odd[++n] = "- " l
         if (same_old) print "old"
         else if (same_new) print "new"
         else if (n == 0) print "old and new"
         else { print "part-way"; for (i = 1; i <= n; i++) print odd[i] }
       }' "$1" "$2" "$3"
}

# windows_of TOOL PRESET: the documented windows of a row (the command's tool and preset
# column) into window_names and window_lines.
windows_of() {
  window_names=()
  window_lines=()
  local wname wtool wpresets wlines
  while read -r wname wtool wpresets wlines; do
    case $wname in ''|'#'*) continue ;; esac
    [ "$wtool" = "$1" ] && [[ $2 =~ $wpresets ]] || continue
    window_names+=("$wname")
    window_lines+=("$wlines")
  done <"$windows"
}

# class_of CLASSIFIED: the point's class from classify's lines: old, new, old and new, or
# "window NAME" for the first of the row's windows every part-way line lies in; nothing
# when a part-way line lies outside all of them. Items that are only gone (no line of
# neither state in their place) lie in no window.
class_of() {
  local class k
  class=$(head -1 "$1")
  if [ "$class" != part-way ]; then
    echo "$class"
    return
  fi
  grep -q '^+ ' "$1" || return 0
  for ((k = 0; k < ${#window_names[@]}; k++)); do
    if ! tail -n +2 "$1" | grep -qvE "${window_lines[$k]}"; then
      echo "window ${window_names[$k]}"
      return
    fi
  done
}

bin=$root/build/bin
harness=$root/build/tests/kill/stop_at_commits
reader=$root/build/tests/kill/stored_image
table=$root/tests/kill/commits.txt
windows=$root/tests/kill/windows.txt
record=''
classifying=()
points=100
while [ $# -gt 0 ]; do
  case $1 in
    --state) template=$2; state_of "$3"; exit 0 ;;  # the harness's hook (below)
    --classify) classifying=("$2" "$3" "$4" "$5" "$6"); shift 6 ;;  # TOOL PRESET OLD NEW NOW
    --bin) bin=$(cd "$2" && pwd); shift 2 ;;
    --harness) harness=$(realpath "$2"); shift 2 ;;
    --reader) reader=$(realpath "$2"); shift 2 ;;
    --table) table=$2; shift 2 ;;
    --windows) windows=$2; shift 2 ;;
    --record) record=$2; shift 2 ;;
    *) points=$1; shift ;;
  esac
done
# --classify TOOL PRESET OLD NEW NOW: the class of the items in file NOW (a row's item lines)
# against OLD and NEW, as a point of that row is classified; status 1 outside every window.
if [ ${#classifying[@]} -gt 0 ]; then
  windows_of "${classifying[0]}" "${classifying[1]}"
  classified=$(mktemp)
  classify "${classifying[2]}" "${classifying[3]}" "${classifying[4]}" >"$classified"
  class=$(class_of "$classified")
  [ -n "$class" ] && echo "$class" || { echo "part-way outside every documented window:"; tail -n +2 "$classified"; }
  rm -f "$classified"
  [ -n "$class" ]
  exit
fi

keep=${KILL_KEEP:-$root/build/kill-failures}
seed=${KILL_SEED:-$(date +%s)}
jobs=${KILL_JOBS:-$(nproc)}
command -v strace >/dev/null || { echo "kill_check: strace is missing (scripts/packages.txt)" >&2; exit 2; }
[ -x "$harness" ] || { echo "kill_check: no $harness (build the tests first)" >&2; exit 2; }
[ -x "$reader" ] || { echo "kill_check: no $reader (build the tests first)" >&2; exit 2; }
# Every window is one the tool's reference documents under its name.
while read -r wname wtool _; do
  case $wname in ''|'#'*) continue ;; esac
  doc=$root/docs/tools/$(echo "$wtool" | tr '[:upper:]' '[:lower:]').md
  grep -qF "\`$wname\`" "$doc" 2>/dev/null ||
    { echo "kill_check: window $wname of $wtool is not documented in $doc" >&2; exit 2; }
done <"$windows"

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
  local row=$1 tool preset keyspec rest spec
  read -r tool preset keyspec rest <<<"$2"
  spec=$preset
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
  "$bin/pcsim" show "$template" >"$w/show"
  items_of "$w/show" >"$w/old"

  windows_of "$tool" "$spec"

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
  "$bin/pcsim" show "$w/ref" >"$w/show"
  items_of "$w/show" >"$w/new"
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

  local at_calls=$((points / 2)) row_failures=0 p i us where problem line kept class
  local -A classes=()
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
    class=''
    if ! "$bin/pcsim" show "$w/m" >"$w/show" 2>"$w/show.err"; then
      problem="the machine does not load: $(head -1 "$w/show.err")"
    else
      while read -r line; do
        grep -qxF "$line" "$w/allowed" || problem="image ${line%% *} is neither committed state (${line#* })"
      done < <(state_of "$w/m")
      items_of "$w/show" >"$w/now"
      classify "$w/old" "$w/new" "$w/now" >"$w/class"
      class=$(class_of "$w/class")
      [ -n "$class" ] || problem="items part-way outside every documented window: $(tail -n +2 "$w/class" | head -3 | paste -sd'|')"
    fi
    [ -z "$problem" ] && classes[$class]=$((${classes[$class]:-0} + 1))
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
  # The classes in a fixed order: old, old and new, new, then the windows.
  local counts='' c
  local -a order=(old "old and new" new)
  mapfile -t -O 3 order < <(printf '%s\n' "${!classes[@]}" | grep '^window ' | sort)
  for c in "${order[@]}"; do
    [ -n "${classes[$c]:-}" ] || continue
    counts+="${counts:+, }$c ${classes[$c]}"
    printf '%s\t%s\n' "$c" "${classes[$c]}" >>"$work/classes$row"
  done
  [ "$row_failures" -gt 0 ] && printf 'failed\t%s\n' "$row_failures" >>"$work/classes$row"
  echo "$label: $points points ($counts), $n system calls, $row_failures failed"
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
# In all: the points of every class, in the order of the rows' lines.
totals=$(for ((r = 1; r <= ${#rows[@]}; r++)); do cat "$work/classes$r" 2>/dev/null || true; done | awk -F'\t' '
  !($1 in n) { order[++k] = $1 } { n[$1] += $2 }
  END { for (i = 1; i <= k; i++) {
          c = order[i]; if (c ~ /^window / || c == "failed") continue
          line = line (line ? ", " : "") c " " n[c] }
        for (i = 1; i <= k; i++) if (order[i] ~ /^window /) {
          windows += n[order[i]]; names = names (names ? ", " : "") substr(order[i], 8) " " n[order[i]] }
        if (windows) line = line ", in a window " windows " (" names ")"
        print line (n["failed"] ? ", failed " n["failed"] : ", failed 0") }')
summary="kill_check: $((${#rows[@]} * points)) points in ${#rows[@]} rows: $totals; $failed_rows rows with failures"
echo "$summary"
if [ -n "$record" ]; then
  {
    echo "scripts/kill_check.sh $points (seed $seed, $jobs rows at a time)"
    for ((r = 0; r < ${#rows[@]}; r++)); do cat "$work/out$r"; done
    echo "$summary"
  } >"$record"
fi
exit $status
