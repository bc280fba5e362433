#!/bin/bash
# Fails when a linked gnu-efi image (the ELF before objcopy) needs a relocation that gnu-efi's
# self-relocator would not apply. At load the relocator walks the image's dynamic relocation
# table and applies R_X86_64_RELATIVE entries only (R_X86_64_NONE asks for nothing); any other
# entry is skipped without a word. So:
#   1. the image may hold no relocation of another type;
#   2. every GOT slot that the code loads needs an R_X86_64_RELATIVE entry in that table: a
#      slot without one keeps its link-time value after load (0 for a symbol meant for a
#      dynamic loader), and the load reads through a wrong address.
# Usage: check_relocations.sh ELF MAP   (MAP: the linker's map, which places the GOT)
set -euo pipefail
elf=$1 map=$2
readelf=${READELF:-readelf}
objdump=${OBJDUMP:-objdump}
failed=0

foreign=$("$readelf" -W -r "$elf" |
  awk '$3 ~ /^R_X86_64_/ && $3 != "R_X86_64_RELATIVE" && $3 != "R_X86_64_NONE"')
if [[ -n $foreign ]]; then
  echo "$elf: relocations that gnu-efi's self-relocator does not apply:"
  echo "$foreign"
  failed=1
fi

# The GOT: the .got and .got.plt input sections of the map, as address and size.
got_base=() got_end=()
while read -r name address size _; do
  got_base+=($((address)))
  got_end+=($((address + size)))
done < <(awk '$1 ~ /^\.got(\.plt)?$/ && $2 ~ /^0x/ && $3 ~ /^0x/' "$map")
if [[ ${#got_base[@]} -eq 0 ]]; then
  echo "$map: no .got section in the link map"
  exit 1
fi
in_got() {
  local i
  for i in "${!got_base[@]}"; do
    (($1 >= got_base[i] && $1 < got_end[i])) && return 0
  done
  return 1
}

declare -A relocated
while read -r offset; do
  relocated[$((16#$offset))]=1
done < <("$readelf" -W -D -r "$elf" | awk '$3 == "R_X86_64_RELATIVE" { print $1 }')

# Every RIP-relative operand objdump resolves ("# c190 <symbol+0x18>") that lies in the GOT.
unrelocated=()
while read -r at target instruction; do
  slot=$((16#$target))
  in_got "$slot" || continue
  [[ -n ${relocated[$slot]:-} ]] || unrelocated+=("  $at: $instruction (GOT slot $target)")
done < <("$objdump" -d --no-show-raw-insn "$elf" |
  sed -n -E 's/^ *([0-9a-f]+):[[:space:]]+(.*\(%rip\).*[^[:space:]])[[:space:]]+# ([0-9a-f]+)( <.*>)?$/\1 \3 \2/p')
if [[ ${#unrelocated[@]} -gt 0 ]]; then
  echo "$elf: GOT loads whose slot has no R_X86_64_RELATIVE relocation (they read the link-time value):"
  printf '%s\n' "${unrelocated[@]}"
  failed=1
fi
exit $failed
