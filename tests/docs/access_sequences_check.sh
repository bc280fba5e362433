#!/bin/sh
# The access sequences' defaults that the tools' references state (a table row
# "| `SETTING` | `DEFAULT` |") are those of the CMake cache settings: a default changed on
# either side alone fails here. Usage: access_sequences_check.sh SOURCE_DIR
top=${1:?usage: $0 SOURCE_DIR}
failed=0

check() {  # SETTING CMAKELISTS DOC
  default=$(sed -n "s/^set($1 \"\(.*\)\" CACHE STRING.*/\1/p" "$top/$2")
  if [ -z "$default" ]; then
    echo "$2: no default of $1 found"
    failed=1
  elif ! grep -qF "| \`$1\` | \`$default\` |" "$top/$3"; then
    echo "$3: its table does not state $1's default \`$default\` (from $2)"
    failed=1
  fi
}

check PIT_NK_ADVANCE_SEQUENCE nk/CMakeLists.txt docs/tools/nk.md
check PIT_PELM_ADVANCE_SEQUENCE pelm/CMakeLists.txt docs/tools/pelm.md
check PIT_LORQ707_SPECIAL_SEQUENCE lorq707/CMakeLists.txt docs/tools/lorq707.md
check PIT_LORQ707_ADVANCE_SEQUENCE lorq707/CMakeLists.txt docs/tools/lorq707.md
exit $failed
