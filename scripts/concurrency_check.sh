#!/usr/bin/env bash
# Concurrent runs on one machine: the rows of tests/kill/concurrent.txt that share a tool and
# a preset write their items on one machine at the same time, COPIES processes per row, for
# ROUNDS rounds. Every write must succeed (exit status 0) and, after each round, every item
# must read back as the value its row wrote in that round: a machine is one notebook, and
# each run holds it alone for its whole read-modify-write.
#
# With --kill KILLS, every round also starts KILLS more writes of the group's rows among the
# others and kills each with SIGKILL after a random time (within the first half of the time
# the round before took; within twice an uninterrupted write in the first round). A run
# killed while others wait for the machine, or while it holds it, must leave every image
# whole (the machine loads: `pcsim show`) and lose no other run's value. A killed write
# writes its row's value of the round or nothing, so the reads still expect it. The one
# exception is documented: on PELM's embedded-controller path a write killed between its
# sector erase and its program leaves the whole block FFh (window pelm-ec-sector-erased of
# tests/kill/windows.txt, docs/tools/pelm.md), so after such a round an item may read as
# erased; those reads are counted, not failed.
#
# Usage: scripts/concurrency_check.sh [--bin DIR] [--table FILE] [--kill KILLS] [--record FILE] [ROUNDS [COPIES]]
#   (defaults: build/bin, tests/kill/concurrent.txt, no kills, 10 rounds, 8 copies)
#   --record FILE also writes the summary lines to FILE, after the command that made them
#   (docs/figures/concurrency_check.txt is such a file: docs/testing.md shows it)
#   KILL_SEED   seed of the random choices with --kill (default: the time); printed
set -euo pipefail
export LC_ALL=C  # values are compared byte by byte
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/bin
table=$root/tests/kill/concurrent.txt
numbers=()
kills=0
record=""
command_line="scripts/concurrency_check.sh $*"
while [ $# -gt 0 ]; do
  case $1 in
    --record) record=$2; shift 2 ;;
    --bin) bin=$(cd "$2" && pwd); shift 2 ;;
    --table) table=$2; shift 2 ;;
    --kill) kills=$2; shift 2 ;;
    *) numbers+=("$1"); shift ;;
  esac
done
rounds=${numbers[0]:-10}
copies=${numbers[1]:-8}
work=$(mktemp -d "${TMPDIR:-/tmp}/concurrency-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ "$kills" -gt 0 ]; then
  seed=${KILL_SEED:-$(date +%s)}
  RANDOM=$seed
  echo "concurrency_check: seed $seed, $kills killed writes per round"
fi

# Rows grouped by "tool preset", in table order.
declare -A rows_of=()
groups=()
rows=()
while read -r line; do
  case $line in ''|'#'*) continue ;; esac
  read -r tool preset _ <<<"$line"
  key="$tool $preset"
  [ -z "${rows_of[$key]:-}" ] && groups+=("$key")
  rows_of[$key]="${rows_of[$key]:-} ${#rows[@]}"
  rows+=("$line")
done <"$table"

failures=0
summary=()
for key in "${groups[@]}"; do
  read -r tool preset <<<"$key"
  machine=$work/machine
  rm -rf "$machine"
  "$bin/pcsim" new "$preset" "$machine" >/dev/null
  group_failures=0
  group_erased=0
  group_killed=0
  group_rows=(${rows_of[$key]})
  erased_window=''
  while read -r wname wtool wpresets _; do
    [ "$wname" = pelm-ec-sector-erased ] && [ "$wtool" = "$tool" ] && [[ $preset =~ $wpresets ]] && erased_window=$wname
  done <"$root/tests/kill/windows.txt"
  if [ "$kills" -gt 0 ]; then  # how long one write runs uninterrupted, for the kill times
    read -r _ _ format rest <<<"${rows[${group_rows[0]}]}"
    write=${rest%% -- *}
    write=${write//VALUE/$(printf "$format" 0)}
    t0=$(date +%s%N)
    (cd "$work" && PCSIM_MACHINE=$machine "$bin/$tool" $write </dev/null >/dev/null 2>&1) || true
    window_us=$((($(date +%s%N) - t0) / 1000 * 2))  # later rounds: half the round before
  fi
  for ((round = 1; round <= rounds; round++)); do
    pids=()
    killed=()
    round_start=$(date +%s%N)
    declare -A expect=() command=()
    for r in ${rows_of[$key]}; do
      read -r _ _ format rest <<<"${rows[$r]}"
      value=$(printf "$format" "$round")
      expect[$r]=$value
      write=${rest%% -- *}
      write=${write%"${write##*[! ]}"}  # without the spaces before --
      write=${write//VALUE/$value}
      command[$r]=$write
      for ((c = 0; c < copies; c++)); do
        (cd "$work" && PCSIM_MACHINE=$machine "$bin/$tool" $write </dev/null \
           >"$work/out.$r.$c" 2>"$work/err.$r.$c") &
        pids+=("$!:$r:$c")
      done
    done
    for ((k = 0; k < kills; k++)); do
      r=${group_rows[$((RANDOM % ${#group_rows[@]}))]}
      us=$((1 + (RANDOM * 32768 + RANDOM) % (window_us + 1)))
      # The subshell's own stderr too: bash reports a job killed by a signal there.
      (cd "$work" && PCSIM_MACHINE=$machine timeout -s KILL "$(printf '%d.%06d' $((us / 1000000)) $((us % 1000000)))" \
         "$bin/$tool" ${command[$r]} </dev/null) >/dev/null 2>&1 &
      killed+=("$!")
    done
    for entry in "${pids[@]}"; do
      IFS=: read -r pid r c <<<"$entry"
      status=0
      wait "$pid" || status=$?
      if [ "$status" -ne 0 ]; then
        group_failures=$((group_failures + 1))
        echo "FAIL: round $round: $tool ${command[$r]} ended with status $status: $(head -1 "$work/err.$r.$c")"
      fi
    done
    for pid in "${killed[@]}"; do
      status=0
      wait "$pid" || status=$?
      [ "$status" -eq 137 ] && group_killed=$((group_killed + 1))  # timeout's SIGKILL came first
    done
    [ "$kills" -gt 0 ] && window_us=$((($(date +%s%N) - round_start) / 2000))
    if [ "$kills" -gt 0 ] && ! "$bin/pcsim" show "$machine" >/dev/null 2>"$work/show.err"; then
      group_failures=$((group_failures + 1))
      echo "FAIL: round $round: after killed writes the machine does not load: $(head -1 "$work/show.err")"
      break
    fi
    for r in ${rows_of[$key]}; do
      read -r _ _ _ rest <<<"${rows[$r]}"
      read_args=${rest#* -- }
      got=$(cd "$work" && PCSIM_MACHINE=$machine "$bin/$tool" $read_args </dev/null 2>&1 | tr -d '\0') || true
      value=${got##*: }
      if [[ "$got" != *"${expect[$r]}"* ]] && [ -n "$erased_window" ] && [ "$kills" -gt 0 ] &&
         [ -n "$value" ] && [ -z "${value//$'\xff'/}" ]; then
        group_erased=$((group_erased + 1))
      elif [[ "$got" != *"${expect[$r]}"* ]]; then
        group_failures=$((group_failures + 1))
        echo "FAIL: round $round: $tool $read_args reads \"$(printf '%s' "$got" | tr '\n' ' ')\", not ${expect[$r]}"
      fi
    done
    unset expect command
  done
  erased=''
  [ -n "$erased_window" ] && erased=", $group_erased values read as erased (window $erased_window)"
  summary+=("$key: $rounds rounds of ${#group_rows[@]} items x $copies runs at once, $group_killed of $((rounds * kills)) extra writes killed$erased, $group_failures failed")
  echo "${summary[-1]}"
  failures=$((failures + group_failures))
done
echo "concurrency_check: $failures failed"
if [ -n "$record" ]; then
  { echo "\$ $command_line   ($(date -u +%Y-%m-%d), $(nproc) processors${seed:+, seed $seed})"
    printf '%s\n' "${summary[@]}" "concurrency_check: $failures failed"; } >"$record"
fi
[ "$failures" -eq 0 ]
