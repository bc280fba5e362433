#!/usr/bin/env bash
# The kill check's classes of stored items (scripts/kill_check.sh --classify) on fixed item
# lines: whole values are old, new or both; a part-way item passes only inside a documented
# window of tests/kill/windows.txt, and only on the rows that window names.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/scripts/kill_check.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# expect TOOL PRESET CLASS: the items of $dir/now against $dir/old and $dir/new give CLASS
# ("fails": outside every window, status 1).
expect() {
  local got status
  got=$("$check" --classify "$1" "$2" "$dir/old" "$dir/new" "$dir/now" 2>&1)
  status=$?
  if [ "$3" = fails ]; then
    [ $status -eq 1 ] && [[ $got == "part-way outside every documented window:"* ]] && return
  else
    [ $status -eq 0 ] && [ "$got" = "$3" ] && return
  fi
  echo "FAIL: $1 on $2, $case: expected $3, got (status $status) $got"
  failures=$((failures + 1))
}

# PELM /SN on the EC path: the block's lines before and after, and a point's.
cat >"$dir/old" <<'EOF'
Product-information block at flash address 010000h
  form: PCID
  Serial Number: "5CB0123456"
  Keyboard Type: "0"
EOF
cat >"$dir/new" <<'EOF'
Product-information block at flash address 010000h
  form: PCID
  Serial Number: "KILLSN0001"
  Keyboard Type: "0"
EOF
case="as before"; cp "$dir/old" "$dir/now"; expect PELM pelm-ec old
case="as after"; cp "$dir/new" "$dir/now"; expect PELM pelm-ec new
case="erased sector"
printf 'Product-information block at flash address 010000h\n  (erased: every byte FFh)\n' >"$dir/now"
expect PELM pelm-ec "window pelm-ec-sector-erased"
expect PELM pelm-ec+pelm-auto "window pelm-ec-sector-erased"
expect PELM pelm-int15 fails  # the service path has no erased window
case="half a serial number"
sed 's/"KILLSN0001"/"KILLS\\xff\\xff\\xff\\xff\\xff"/' "$dir/new" >"$dir/now"
expect PELM pelm-ec fails
case="an item gone"
grep -v Keyboard "$dir/new" >"$dir/now"
expect PELM pelm-ec fails

# Tavimo writes item by item: some old, some new, each whole.
printf 'Serial Number "A"\nAsset Tag "A"\n' >"$dir/old"
printf 'Serial Number "B"\nAsset Tag "B"\n' >"$dir/new"
case="one item written"; printf 'Serial Number "B"\nAsset Tag "A"\n' >"$dir/now"
expect Tavimo tavimo-mpm "old and new"

# Veltor7: the ME block cut off in its rewrite; a second set of records is no window.
cat >"$dir/old" <<'EOF'
ME data before the commit flag (000-3ff): checksum 917e8dc5
commit flag ff
EOF
cat >"$dir/new" <<'EOF'
ME data before the commit flag (000-3ff): checksum 917e8dc5
commit flag 01
record at 401: id 000a, 4 bytes: 25 10 24 00
record at 40d: id 6001, 1 bytes: 02
record at 416: id 6002, 1 bytes: 01
EOF
case="ME block rewrite"
printf 'ME data before the commit flag (000-3ff): checksum 0badf00d\ncommit flag ff\n' >"$dir/now"
expect Veltor7 veltor7 "window veltor7-me-block-rewrite"
case="records before the flag"; grep -v '^commit flag' "$dir/new" >"$dir/now"; echo 'commit flag ff' >>"$dir/now"
expect Veltor7 veltor7 "old and new"
case="records appended twice"
{ cat "$dir/new"; echo 'record at 41f: id 000a, 4 bytes: 25 10 24 00'; } >"$dir/now"
expect Veltor7 veltor7 fails
case="descriptor cut off after its erase"; echo 'flash: no descriptor signature' >"$dir/now"
expect Veltor7 veltor7 "window veltor7-descriptor-rewrite"

# nk's DMI engine: the OEM-string count protocol of the older-layout boards only.
printf '  OEM strings count               5\n  OEM string 2                    "LOC#ABA"\n' >"$dir/old"
printf '  OEM strings count               5\n  OEM string 2                    "LOC#QQQ"\n' >"$dir/new"
case="count protocol"
printf '  OEM strings count               2\n  OEM string 2                    "LOC#ABA"\n' >"$dir/now"
expect nk nk-dmi-group1 "window nk-dmi-oem-count"
expect nk nk-dmi-group6 fails

[ $failures -eq 0 ] && echo "kill check classes: all cases as expected"
[ $failures -eq 0 ]
