#!/bin/bash
# Veltor7.efi in OVMF's UEFI shell under QEMU (software emulation): a FAT disk holds the
# application and a startup.nsh that runs it twice and records the output and %lasterror%
# in files with ASCII redirection, then powers off. The files are read back with mtools.
# QEMU's board is not a Veltor7 board: the help run and the refused run are what it shows.
set -euo pipefail
efi=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/expected_output.sh"
ovmf=${OVMF_FD:-/usr/share/ovmf/OVMF.fd}
qemu_seconds=${QEMU_SECONDS:-240}

for tool in qemu-system-x86_64 mkfs.fat mcopy mtype; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
[[ -r $ovmf ]] || { echo "missing OVMF firmware $ovmf"; exit 1; }

work=$(mktemp -d)
qemu_pid=
cleanup() {
  [[ -n $qemu_pid ]] && kill "$qemu_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

disk=$work/disk.img
mkfs.fat -C "$disk" 4096 >/dev/null
printf '%s\r\n' '@echo -off' 'fs0:' \
  'Veltor7.efi -h >a help.txt' 'echo %lasterror% >a help_rc.txt' \
  'Veltor7.efi -noamt -noat >a run.txt' 'echo %lasterror% >a run_rc.txt' \
  'reset -s' >"$work/startup.nsh"
mcopy -i "$disk" "$efi" ::/Veltor7.efi
mcopy -i "$disk" "$work/startup.nsh" ::/startup.nsh

# The serial console reads keys from a FIFO, so that a key can end the shell's countdown.
mkfifo "$work/keys"
timeout "$qemu_seconds" qemu-system-x86_64 -accel tcg -m 256 -bios "$ovmf" \
  -drive "file=$disk,format=raw,if=virtio" -net none -nographic -monitor none \
  <"$work/keys" >"$work/console.log" 2>&1 &
qemu_pid=$!
exec 3>"$work/keys"

key_sent=no
while kill -0 "$qemu_pid" 2>/dev/null; do
  if [[ $key_sent == no ]] && grep -q 'any other key to continue' "$work/console.log"; then
    printf '\r' >&3
    key_sent=yes
  fi
  sleep 0.2
done
status=0
wait "$qemu_pid" || status=$?
qemu_pid=
exec 3>&-
if [[ $status -ne 0 ]]; then
  echo "QEMU ended with status $status (124: no power-off within ${qemu_seconds}s); console:"
  tail -c 3000 "$work/console.log" | tr -d '\033'
  exit 1
fi

failed=0
check() {  # FILE EXPECTED-PRINTF-TEXT
  local name=$1
  printf "$2" >"$work/expected"
  if ! mtype -i "$disk" "::$name" >"$work/actual" 2>"$work/mtype.err"; then
    echo "FAIL $name: not written ($(cat "$work/mtype.err"))"
    failed=1
  elif ! cmp -s "$work/expected" "$work/actual"; then
    echo "FAIL $name differs; expected then actual:"
    od -c "$work/expected" | head -20
    od -c "$work/actual" | head -20
    failed=1
  else
    echo "ok   $name"
  fi
}
check help.txt "$VELTOR7_BANNER$VELTOR7_HELP"
check help_rc.txt '0x1\r\n'
check run.txt "$VELTOR7_BANNER$VELTOR7_NOT_SUPPORTED"
check run_rc.txt '0x1\r\n'
[[ $key_sent == yes ]] || echo "note: the shell's countdown was not seen; it ran out by itself"
exit $failed
