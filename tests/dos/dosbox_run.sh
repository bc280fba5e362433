#!/usr/bin/env bash
# Runs the DOS executables in DOSBox, headless, and compares what the batch file run.bat
# captured (each run's standard output, STATUS.TXT with the exit statuses) with the files
# of tests/dos/expected/, byte for byte.
#
#   tests/dos/dosbox_run.sh EXE_DIR            check (CTest: ctest -L dosbox)
#   tests/dos/dosbox_run.sh EXE_DIR --update   take this run's files as the expected ones
#                                              (after a tool's answer changed on purpose)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe_dir=${1:?usage: dosbox_run.sh EXE_DIR [--update]}
update=${2:-}
expected=$here/expected
programs=(NK PELM LORQ707 TAVIMO KEYS DOSTEST)
time_limit=60  # seconds; the run takes a few

command -v dosbox >/dev/null || { echo "dosbox is not installed (scripts/packages.txt)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drive=$work/c
mkdir "$drive"
for p in "${programs[@]}"; do cp "$exe_dir/$p.EXE" "$drive/"; done
# DOS batch files have CR LF line ends.
sed 's/$/\r/' "$here/run.bat" > "$drive/RUN.BAT"
sed 's/$/\r/' "$here/status.bat" > "$drive/STATUS.BAT"
sed "s|@DRIVE_C@|$drive|" "$here/dosbox.conf" > "$work/dosbox.conf"

if ! HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     timeout "$time_limit" dosbox -conf "$work/dosbox.conf" >"$work/dosbox.log" 2>&1; then
  echo "DOSBox failed or ran past ${time_limit} s; its log ends:"
  grep -v '^Illegal read' "$work/dosbox.log" | tail -20
  exit 1
fi

if [ "$update" = "--update" ]; then
  rm -f "$expected"/*.TXT
  for f in "$drive"/*.TXT; do cp "$f" "$expected/"; done
  echo "expected files taken from this run:"; ls "$expected"
  exit 0
fi

status=0
for f in "$expected"/*.TXT; do
  name=$(basename "$f")
  if [ ! -f "$drive/$name" ]; then
    echo "$name: not written by the run"
    status=1
  elif ! cmp -s "$f" "$drive/$name"; then
    echo "$name differs (expected, then this run; cat -A notation):"
    diff <(cat -A "$f") <(cat -A "$drive/$name") || true
    status=1
  fi
done
for f in "$drive"/*.TXT; do
  [ -f "$expected/$(basename "$f")" ] || { echo "$(basename "$f"): written, but no expected file"; status=1; }
done
[ $status -eq 0 ] && echo "DOSBox run: every file as expected ($(ls "$expected" | tr '\n' ' '))"
exit $status
