#!/bin/bash
# Veltor7.efi in OVMF's UEFI shell under QEMU (q35, software emulation), commits included,
# against what the host build writes on the simulated board.
#
# One boot runs a startup.nsh from a FAT disk (mkfs.fat -C, mcopy) that records each output
# and %lasterror% in files with ASCII redirection, then powers off:
#   - the help, and a run on QEMU's own board, refused as another platform;
#   - the stand-in platform firmware loaded (SpiFlashStandIn.efi);
#   - on a fresh flash image, words that are no option ("--help", "/?", "-NOAT"): refused
#     with Invalid Parameter, the flash saved to the disk unchanged;
#   - per branding choice: a fresh flash image loaded (FlashImage.efi), the commit, a second
#     run refused with Not Ready, the flash saved to the disk.
# The fresh image is the one `pcsim export-flash` writes for a new "veltor7" machine. The host
# build runs the same commands on its own new "veltor7" machine; the console text, the
# results and the whole flash image it leaves must be the same bytes, and ifdtool must read
# the locked master access from the saved image.
# Usage: qemu_shell_test.sh VELTOR7_EFI DRIVER_EFI FLASHIMAGE_EFI VELTOR7_HOST PCSIM IFDTOOL
set -euo pipefail
efi=$1 driver=$2 flash_tool=$3 host_tool=$4 pcsim=$5 ifdtool=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/expected_output.sh"
ovmf=${OVMF_FD:-/usr/share/ovmf/OVMF.fd}
qemu_seconds=${QEMU_SECONDS:-90}

# Branding choices: the arguments of each case (the case's files are named after its index).
choices=('' '-noat' '-noamt' '-noamt -noat')
# Words that are no option: each refuses the run and leaves the flash as it was.
unknown=('--help' '/?' '-NOAT')
locked_masters='FLMSTR1:   0x0a0b0000
FLMSTR2:   0x0c0d0000
FLMSTR3:   0x08080118'

for tool in qemu-system-x86_64 mkfs.fat mcopy mtype "$ifdtool"; do
  command -v "$tool" >/dev/null || { echo "missing ${tool:-ifdtool}"; exit 1; }
done
[[ -r $ovmf ]] || { echo "missing OVMF firmware $ovmf"; exit 1; }

work=$(mktemp -d)
qemu_pid=
cleanup() {
  [[ -n $qemu_pid ]] && kill "$qemu_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --- the host build on new machines of the same preset
"$pcsim" new veltor7 "$work/fresh" >/dev/null
"$pcsim" export-flash "$work/fresh" "$work/fresh.bin" >/dev/null
for i in "${!choices[@]}"; do
  machine=$work/host$i
  "$pcsim" new veltor7 "$machine" >/dev/null
  read -ra args <<<"${choices[i]}"
  for run in run again; do
    status=0
    PCSIM_MACHINE=$machine "$host_tool" "${args[@]}" >"$work/host_$run$i.txt" || status=$?
    echo "$status" >"$work/host_${run}_status$i"
  done
  "$pcsim" export-flash "$machine" "$work/host$i.bin" >/dev/null
done

for i in "${!unknown[@]}"; do
  status=0
  PCSIM_MACHINE=$work/fresh "$host_tool" "${unknown[i]}" >"$work/host_unknown$i.txt" || status=$?
  echo "$status" >"$work/host_unknown_status$i"
done
"$pcsim" export-flash "$work/fresh" "$work/fresh_after_unknown.bin" >/dev/null

# --- the boot disk
lines=('@echo -off' 'fs0:'
  'Veltor7.efi -h >a help.txt' 'echo %lasterror% >a help_rc.txt'
  'Veltor7.efi >a bare.txt' 'echo %lasterror% >a bare_rc.txt'
  'load SpiFlashStandIn.efi' 'echo %lasterror% >a load_rc.txt'
  'FlashImage.efi load fresh.bin' 'echo %lasterror% >a unknown_load_rc.txt')
for i in "${!unknown[@]}"; do
  lines+=("Veltor7.efi ${unknown[i]} >a unknown$i.txt" "echo %lasterror% >a unknown_rc$i.txt")
done
lines+=('FlashImage.efi save unknown_dump.bin' 'echo %lasterror% >a unknown_save_rc.txt')
for i in "${!choices[@]}"; do
  lines+=("FlashImage.efi load fresh.bin" "echo %lasterror% >a fresh_rc$i.txt"
    "Veltor7.efi ${choices[i]} >a run$i.txt" "echo %lasterror% >a run_rc$i.txt"
    "Veltor7.efi ${choices[i]} >a again$i.txt" "echo %lasterror% >a again_rc$i.txt"
    "FlashImage.efi save dump$i.bin" "echo %lasterror% >a save_rc$i.txt")
done
lines+=('reset -s')
printf '%s\r\n' "${lines[@]}" >"$work/startup.nsh"

disk=$work/disk.img
mkfs.fat -C "$disk" $((64 * 1024)) >/dev/null  # KiB: the fresh image and five saved ones
mcopy -i "$disk" "$efi" ::/Veltor7.efi
mcopy -i "$disk" "$driver" ::/SpiFlashStandIn.efi
mcopy -i "$disk" "$flash_tool" ::/FlashImage.efi
mcopy -i "$disk" "$work/fresh.bin" "$work/startup.nsh" ::/

# --- the boot. The serial console reads keys from a FIFO, so that a key can end the shell's
# countdown.
mkfifo "$work/keys"
timeout "$qemu_seconds" qemu-system-x86_64 -machine q35 -accel tcg -m 256 -bios "$ovmf" \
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

# --- the checks
failed=0
fail() {
  echo "FAIL $1"
  failed=1
}
fetch() {  # NAME: the file from the disk into $work/got/NAME
  mkdir -p "$work/got"
  mcopy -o -i "$disk" "::/$1" "$work/got/$1" 2>"$work/mcopy.err" ||
    { fail "$1: not written ($(cat "$work/mcopy.err"))"; return 1; }
}
same() {  # NAME EXPECTED-FILE
  fetch "$1" || return 0
  if cmp -s "$2" "$work/got/$1"; then
    echo "ok   $1"
  else
    fail "$1 differs; expected then actual:"
    od -c "$2" | head -12
    od -c "$work/got/$1" | head -12
  fi
}
text() {  # NAME EXPECTED-PRINTF-TEXT
  printf "$2" >"$work/expected"
  same "$1" "$work/expected"
}
# %lasterror% shows the status with its top bit cleared: Not Ready is 0x6.
result() {  # NAME HOST-STATUS-FILE
  text "$1" "0x$(printf %x "$(cat "$2")")\r\n"
}
# Where two flash images differ, as "offset: expected actual" in hex.
differences() {
  { cmp -l "$1" "$2" || true; } | head -16 | while read -r offset a b; do
    printf '  %06x: %02x %02x\n' $((offset - 1)) $((8#$a)) $((8#$b))
  done || true
}

text help.txt "$VELTOR7_BANNER$VELTOR7_HELP"
text help_rc.txt '0x1\r\n'
text bare.txt "$VELTOR7_BANNER$VELTOR7_NOT_SUPPORTED"
text bare_rc.txt '0x1\r\n'
text load_rc.txt '0x0\r\n'
text unknown_load_rc.txt '0x0\r\n'
for i in "${!unknown[@]}"; do
  echo "--- Veltor7.efi ${unknown[i]}"
  [[ $(cat "$work/host_unknown_status$i") == 2 ]] ||
    fail "host build: result $(cat "$work/host_unknown_status$i"), not 2 (Invalid Parameter)"
  same "unknown$i.txt" "$work/host_unknown$i.txt"
  result "unknown_rc$i.txt" "$work/host_unknown_status$i"
done
text unknown_save_rc.txt '0x0\r\n'
cmp -s "$work/fresh.bin" "$work/fresh_after_unknown.bin" ||
  fail "host build: the unknown options changed the flash"
if fetch unknown_dump.bin; then
  cmp -s "$work/fresh.bin" "$work/got/unknown_dump.bin" &&
    echo "ok   unknown_dump.bin: the flash as it was" ||
    { fail "unknown_dump.bin: the unknown options changed the flash:";
      differences "$work/fresh.bin" "$work/got/unknown_dump.bin"; }
fi
for i in "${!choices[@]}"; do
  echo "--- Veltor7.efi ${choices[i]}"
  text "fresh_rc$i.txt" '0x0\r\n'
  [[ $(cat "$work/host_run_status$i") == 0 && $(cat "$work/host_again_status$i") == 6 ]] ||
    fail "host build: results $(cat "$work/host_run_status$i") and $(cat "$work/host_again_status$i"), not 0 and 6"
  tail -c 18 "$work/host_again$i.txt" | grep -q 'Failed to commit' ||
    fail "host build: the second run did not fail to commit"
  same "run$i.txt" "$work/host_run$i.txt"
  result "run_rc$i.txt" "$work/host_run_status$i"
  same "again$i.txt" "$work/host_again$i.txt"
  result "again_rc$i.txt" "$work/host_again_status$i"
  text "save_rc$i.txt" '0x0\r\n'
  fetch "dump$i.bin" || continue
  if cmp -s "$work/host$i.bin" "$work/got/dump$i.bin"; then
    echo "ok   dump$i.bin: the flash the host build leaves"
  else
    fail "dump$i.bin differs from the host build's flash (offset: host firmware):"
    differences "$work/host$i.bin" "$work/got/dump$i.bin"
  fi
  masters=$("$ifdtool" -d "$work/got/dump$i.bin" | grep '^FLMSTR' | sed 's/ (.*//' || true)
  [[ $masters == "$locked_masters" ]] && echo "ok   ifdtool -d dump$i.bin: master access locked" ||
    { fail "ifdtool -d dump$i.bin master access:"; echo "$masters"; }
done
[[ $key_sent == yes ]] || echo "note: the shell's countdown was not seen; it ran out by itself"
exit $failed
