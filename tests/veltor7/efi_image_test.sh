#!/bin/bash
# Veltor7.efi is a PE32+ EFI application (subsystem 10) that ships without a symbol table,
# and its ELF stage has no global constructors, which gnu-efi's linker script would
# silently drop.
set -euo pipefail
efi=$1
elf=$2

headers=$(objdump -p "$efi")
grep -q 'Magic[[:space:]]*020b[[:space:]]*(PE32+)' <<<"$headers" || { echo "not PE32+: $efi"; exit 1; }
grep -q 'Subsystem[[:space:]]*0000000a[[:space:]]*(EFI application)' <<<"$headers" ||
  { echo "subsystem is not 10 (EFI application):"; grep Subsystem <<<"$headers"; exit 1; }
if objdump -f "$efi" | grep -q HAS_SYMS; then
  echo "the image has a symbol table:"
  objdump -t "$efi" | head -5
  exit 1
fi

if objdump -h "$elf" | grep -E '\.(init_array|ctors|fini_array|dtors)'; then
  echo "the application has global constructors or destructors"
  exit 1
fi
echo "ok: PE32+ EFI application without symbols or global constructors"
