#!/usr/bin/env bash
# The production-line example (docs/examples/) as a user runs it: the batch of the example
# programs and verifies every notebook, and a batch whose serial number PELM cuts while it
# reports success, or that names a board no tool serves, fails on that row alone.
# Usage: example_batch_test.sh BIN_DIR
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$here/docs/examples/program_batch.sh
failed=0
if ! out=$("$script" "$here/docs/examples/batch.csv" "$work/good" "$bin"); then
  echo "FAIL: the example batch did not pass:"; echo "$out"; failed=1
fi
printf '%s\n' 'cut-01,pelm-int15,5CB10000031234,Notebook Model 4416,' \
  'fine-02,nk-intel,CND1000009,Compact 6720s,' 'none-03,no-such-preset,X,Y,' >"$work/bad.csv"
if out=$("$script" "$work/bad.csv" "$work/bad" "$bin" 2>/dev/null); then
  echo "FAIL: a batch with a cut serial number passed:"; echo "$out"; failed=1
fi
for want in "FAIL  cut-01 (pelm-int15): serial number stored as '5CB1000003'" "ok    fine-02 (nk-intel)" \
            "FAIL  none-03 (no-such-preset): cannot make a machine of preset no-such-preset" \
            "program_batch: 3 notebooks, 2 failed"; do
  grep -qxF "$want" <<<"$out" || { echo "FAIL: missing line: $want"; echo "$out"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "ok: the example programs its batch and fails the rows it must"
exit "$failed"
