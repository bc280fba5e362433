#!/usr/bin/env bash
# Programs a batch of notebooks from a CSV and verifies each, as a production line does: every
# command's exit status and result line is checked, then what the notebook stores is read back
# (`pcsim show --json`) and compared with the notebook as it was made (`pcsim diff`), so that
# a value a tool cut while it reported success, or a change nobody asked for, fails the row.
#
# Usage: docs/examples/program_batch.sh BATCH.CSV WORKDIR [BIN_DIR]
#   BATCH.CSV  machine,preset,serial,model,branding (docs/examples/batch.csv)
#   WORKDIR    where the machines are made (WORKDIR/<machine>, and WORKDIR/<machine>.as-made
#              to compare with); on a real line the notebook is there already
#   BIN_DIR    the tools and pcsim (default: build/bin)
# Prints one line per notebook ("ok" or "FAIL" with the reason); exit status 0 when every
# notebook is programmed and verified, 1 otherwise.
set -uo pipefail
csv=${1:?usage: program_batch.sh BATCH.CSV WORKDIR [BIN_DIR]}
work=${2:?usage: program_batch.sh BATCH.CSV WORKDIR [BIN_DIR]}
bin=${3:-build/bin}
mkdir -p "$work"

# run EXPECTED_STATUS EXPECTED_OUTPUT TOOL ARGS...: runs the tool on $machine; a status or a
# result line other than the expected is the row's failure.
run() {
  local want_status=$1 want_out=$2 tool=$3
  shift 3
  local out status
  out=$(PCSIM_MACHINE=$machine "$bin/$tool" "$@" </dev/null 2>"$work/err") && status=0 || status=$?
  if [ "$status" -ne "$want_status" ] || [ "$out" != "$want_out" ]; then
    problem="$tool $*: status $status, output '$out' $(head -c 200 "$work/err")"
    return 1
  fi
}

# stored NAME: the text of the item NAME that `pcsim show --json` lists, trailing blanks cut.
stored() {
  "$bin/pcsim" show --json "$machine" | python3 -c '
import json, sys
items = [i for i in json.load(sys.stdin)["items"] if i["name"] == sys.argv[1]]
print(items[0].get("text", items[0]["value"]).rstrip() if items else "")' "$1"
}

# Every item line of the diff must name an item of `allowed` (a regular expression).
only_changes() {
  local allowed=$1 changes
  changes=$("$bin/pcsim" diff "$machine.as-made" "$machine" | grep ' -> ' | grep -Ev "^($allowed):" || true)
  [ -z "$changes" ] || { problem="unexpected changes: $changes"; return 1; }
}

program_identity() {  # TOOL: serial and model, by the tool's own options
  case $1 in
    nk) run 0 "0 -  Success" nk /SN "$serial" && run 0 "0 -  Success" nk /MODEL "$model" ;;
    PELM) run 0 "    OK !!!" PELM /SN "$serial" && run 0 "    OK !!!" PELM /Model "$model" ;;
    lorq707) run 0 "0-write Serial No. success" lorq707 /SN "$serial" &&
             run 0 "0-write Model success" lorq707 /model "$model" ;;
  esac || return 1
  local got
  got=$(stored "Serial Number"); [ "$got" = "$serial" ] || { problem="serial number stored as '$got'"; return 1; }
  got=$(stored "Notebook Model"); [ "$got" = "$model" ] || { problem="model stored as '$got'"; return 1; }
  only_changes "Serial Number|Notebook Model"
}

program_branding() {
  local -a args=()
  case $branding in
    vpro-at) text="vPro with AT enabled" ;;
    vpro-noat) args=(-noat); text="vPro with AT disabled" ;;
    nonvpro-at) args=(-noamt); text="non-vPro with AT enabled" ;;
    nonvpro-noat) args=(-noamt -noat); text="non-vPro with AT disabled" ;;
    *) problem="unknown branding '$branding'"; return 1 ;;
  esac
  local banner="Veltor7 Utility Version 1.00 - vPro / Anti-Theft branding commit tool"
  run 0 "$banner"$'\n\r'"System will be branded as $text "$'\n\r' Veltor7 "${args[@]}" || return 1
  local got
  got=$(stored "branding")
  [[ $got == "committed: $text "* ]] || { problem="branding stored as '$got'"; return 1; }
  # The descriptor block changes with its master access words.
  only_changes "commit flag|branding|record at [0-9a-f]+|FLMSTR[1-3]|descriptor block 000000-000fff"
}

failed=0
count=0
while IFS=, read -r name preset serial model branding; do
  case $name in ''|'#'*) continue ;; esac
  count=$((count + 1))
  machine=$work/$name
  problem=""
  rm -rf "$machine" "$machine.as-made"
  if "$bin/pcsim" new "$preset" "$machine" >/dev/null && "$bin/pcsim" new "$preset" "$machine.as-made" >/dev/null; then
    case $preset in
      nk-*) program_identity nk ;;
      pelm-*) program_identity PELM ;;
      lorq707-*) program_identity lorq707 ;;
      veltor7*) program_branding ;;
      *) problem="no tool for preset $preset" ;;
    esac
  else
    problem="cannot make a machine of preset $preset"
  fi
  if [ -z "$problem" ]; then
    echo "ok    $name ($preset)"
  else
    echo "FAIL  $name ($preset): $problem"
    failed=$((failed + 1))
  fi
done <"$csv"
echo "program_batch: $count notebooks, $failed failed"
[ "$failed" -eq 0 ]
