#!/bin/bash
# The relocation check of the gnu-efi link step (veltor7/efi/link_image.sh) on small images.
# The fault it is there for (a unique global loaded through a GOT slot that only a dynamic
# loader fills) must stop the link with the relocation and the load named, and leave no image;
# the same source compiled with the images' options links; a GOT load that no relocation
# reaches is refused by itself.
# Usage: relocation_check_test.sh LINK_IMAGE CRT0 LDS LIBDIR UNIQUE_DEFAULT.o UNIQUE_IMAGE.o UNBOUND_WEAK.o
set -euo pipefail
link=$1 crt0=$2 lds=$3 libdir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
  echo "FAIL $1"
  failed=1
}

# CASE OBJECT links|refused [PATTERN...]: a PATTERN must occur in the link's output, a
# !PATTERN must not.
link_case() {
  local name=$1 object=$2 expect=$3 out status=0 pattern
  shift 3
  out=$("$link" "$crt0" "$lds" "$libdir" 10 "$work/$name.so" "$work/$name.efi" "$object" 2>&1) || status=$?
  if [[ $expect == links ]]; then
    [[ $status -eq 0 && -s $work/$name.efi ]] || { fail "$name: the link was refused:"; echo "$out"; return; }
  else
    [[ $status -ne 0 ]] || { fail "$name: the link passed"; return; }
    [[ ! -e $work/$name.efi && ! -e $work/$name.so ]] || { fail "$name: the refused link left files"; return; }
  fi
  for pattern; do
    if [[ $pattern == '!'* ]]; then
      ! grep -qE -- "${pattern#!}" <<<"$out" || { fail "$name: '${pattern#!}' in:"; echo "$out"; return; }
    else
      grep -qE -- "$pattern" <<<"$out" || { fail "$name: no '$pattern' in:"; echo "$out"; return; }
    fi
  done
  echo "ok   $name"
}

link_case unique_global_default_visibility "$5" refused \
  'R_X86_64_GLOB_DAT +[0-9a-f]+ kWords' \
  'GOT loads whose slot has no R_X86_64_RELATIVE' '^  [0-9a-f]+: mov .*\(%rip\)'
link_case unique_global_image_options "$6" links
link_case unbound_weak_got_load "$7" refused \
  '!relocations that gnu-efi' 'GOT loads whose slot has no R_X86_64_RELATIVE'
exit $failed
