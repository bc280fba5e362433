#!/usr/bin/env bash
# Concurrent runs on one machine: the rows of tests/kill/concurrent.txt that share a tool and
# a preset write their items on one machine at the same time, COPIES processes per row, for
# ROUNDS rounds. Every write must succeed (exit status 0) and, after each round, every item
# must read back as the value its row wrote in that round: a machine is one notebook, and
# each run holds it alone for its whole read-modify-write.
#
# Usage: scripts/concurrency_check.sh [--bin DIR] [--table FILE] [ROUNDS [COPIES]]
#   (defaults: build/bin, tests/kill/concurrent.txt, 10 rounds, 8 copies)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/bin
table=$root/tests/kill/concurrent.txt
numbers=()
while [ $# -gt 0 ]; do
  case $1 in
    --bin) bin=$(cd "$2" && pwd); shift 2 ;;
    --table) table=$2; shift 2 ;;
    *) numbers+=("$1"); shift ;;
  esac
done
rounds=${numbers[0]:-10}
copies=${numbers[1]:-8}
work=$(mktemp -d "${TMPDIR:-/tmp}/concurrency-check-XXXXXX")
trap 'rm -rf "$work"' EXIT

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
for key in "${groups[@]}"; do
  read -r tool preset <<<"$key"
  machine=$work/machine
  rm -rf "$machine"
  "$bin/pcsim" new "$preset" "$machine" >/dev/null
  group_failures=0
  for ((round = 1; round <= rounds; round++)); do
    pids=()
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
    for entry in "${pids[@]}"; do
      IFS=: read -r pid r c <<<"$entry"
      status=0
      wait "$pid" || status=$?
      if [ "$status" -ne 0 ]; then
        group_failures=$((group_failures + 1))
        echo "FAIL: round $round: $tool ${command[$r]} ended with status $status: $(head -1 "$work/err.$r.$c")"
      fi
    done
    for r in ${rows_of[$key]}; do
      read -r _ _ _ rest <<<"${rows[$r]}"
      read_args=${rest#* -- }
      got=$(cd "$work" && PCSIM_MACHINE=$machine "$bin/$tool" $read_args </dev/null 2>&1 | tr -d '\0') || true
      if [[ "$got" != *"${expect[$r]}"* ]]; then
        group_failures=$((group_failures + 1))
        echo "FAIL: round $round: $tool $read_args reads \"$(printf '%s' "$got" | tr '\n' ' ')\", not ${expect[$r]}"
      fi
    done
    unset expect command
  done
  echo "$key: $rounds rounds of $(echo ${rows_of[$key]} | wc -w) items x $copies runs at once, $group_failures failed"
  failures=$((failures + group_failures))
done
echo "concurrency_check: $failures failed"
[ "$failures" -eq 0 ]
