#!/bin/bash
# Links a gnu-efi image: the objects with gnu-efi's crt0, linker script and libraries into an
# ELF shared object (with its link map ELF.map), checks that gnu-efi's self-relocator can
# apply every relocation the image needs (check_relocations.sh), then converts it into a
# PE32+ image of SUBSYSTEM (10: application, 11: boot-service driver) without a symbol table.
# When the check fails the ELF is removed, so the next build runs the check again.
# Usage: link_image.sh CRT0 LDS LIBDIR SUBSYSTEM ELF EFI OBJECT...
set -euo pipefail
crt0=$1 lds=$2 libdir=$3 subsystem=$4 elf=$5 efi=$6
shift 6
here=$(cd "$(dirname "$0")" && pwd)

rm -f "$elf" "$efi"
"${LD:-ld}" -nostdlib -znocombreloc -shared -Bsymbolic --no-undefined -T "$lds" "$crt0" "$@" \
  -L"$libdir" -lefi -lgnuefi -Map="$elf.map" -o "$elf"
if ! "$here/check_relocations.sh" "$elf" "$elf.map"; then
  rm -f "$elf"
  exit 1
fi
"${OBJCOPY:-objcopy}" -j .text -j .sdata -j .data -j .dynamic -j .dynsym -j .rel -j .rela \
  -j '.rel.*' -j '.rela.*' -j .reloc --strip-all --target efi-app-x86_64 \
  --subsystem="$subsystem" "$elf" "$efi"
