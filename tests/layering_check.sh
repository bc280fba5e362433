#!/usr/bin/env bash
# The layers hold both ways. Prints each offending line.
#  - Tool and common code stays freestanding: no pcsim/ or host/ headers, no allocating
#    containers, streams, exceptions or threads. Veltor7's tool sources too; veltor7/host/
#    is its host glue and may use the simulator.
#  - The simulator (pcsim/) never includes tool code or the host glue; of common/ it uses
#    only the Firmware interface it implements and the layout helper. A firmware contract
#    is written once on each side and the tests hold the two together. The pcsim command
#    (pcsim/tool/) may also start the DOS runner (host/dos_runner/run_command.h), nothing
#    else of host/.
#  - The DOS runner (host/dos_runner/) includes no tool code: it runs the shipped .EXE.
#  - Each folder of tool code reads top-down: no include loop between its modules (a
#    module is a .h with its .cpp), and nk's two engines never include each other.
set -u
cd "$(dirname "$0")/.."
sources=(--include='*.h' --include='*.cpp')
dirs=()
for d in common nk pelm lorq707 tavimo veltor7; do [ -d "$d" ] && dirs+=("$d"); done
banned='#include[[:space:]]*[<"](pcsim/|host/|string>|vector>|map>|unordered_map>|set>|list>|deque>|iostream>|fstream>|sstream>|thread>|mutex>|chrono>|functional>|memory>|stdexcept>|exception>|typeinfo>)'
glue='^veltor7/host/'
hits=$(grep -rnE "$banned" "${dirs[@]}" "${sources[@]}" | grep -vE "$glue" || true)
throws=$(grep -rnE '\b(throw|try|catch|dynamic_cast|typeid)\b' "${dirs[@]}" "${sources[@]}" |
         grep -vE "$glue" | grep -vE '^\S+:\s*//' || true)
tool_code='#include[[:space:]]*"(nk|pelm|lorq707|tavimo|veltor7|host)/'
simulator=$(grep -rnE "$tool_code" pcsim "${sources[@]}" |
           grep -vE '^pcsim/tool/[^:]+:[0-9]+:#include[[:space:]]*"host/dos_runner/run_command\.h"' || true)
runner=$(grep -rnE '#include[[:space:]]*"(nk|pelm|lorq707|tavimo|veltor7|dos)/' host/dos_runner "${sources[@]}" || true)
common_used=$(grep -rnE '#include[[:space:]]*"common/' pcsim "${sources[@]}" |
              grep -vE '"common/(firmware|layout)\.h"' || true)
# Module include pairs of one folder ("from to", modules of that folder only); tsort names
# any loop on standard error.
loops=""
for d in $(find "${dirs[@]}" -type d); do
  pairs=$(grep -HoE '#include[[:space:]]*"[^"]+"' "$d"/*.h "$d"/*.cpp 2>/dev/null |
          sed -E 's/:#include[[:space:]]*"/ /; s/"$//' |
          awk -v d="$d" '{ from = $1; to = $2; sub(/\.(h|cpp)$/, "", from); sub(/\.(h|cpp)$/, "", to);
                           dir = to; sub(/\/[^\/]*$/, "", dir); if (dir == d && from != to) print from, to }')
  [ -z "$pairs" ] && continue
  loop=$(echo "$pairs" | tsort 2>&1 >/dev/null | grep -v 'input contains a loop' | sed 's/^tsort: //')
  [ -n "$loop" ] && loops+="$d: "$(echo $loop)$'\n'
done
engines=$(grep -rnE '#include[[:space:]]*"nk/dmi/' nk/flashblock "${sources[@]}" 2>/dev/null;
          grep -rnE '#include[[:space:]]*"nk/flashblock/' nk/dmi "${sources[@]}" 2>/dev/null)
if [ -n "$hits$throws$simulator$common_used$runner$loops$engines" ]; then
  [ -n "$hits$throws" ] && echo "Freestanding rule broken:"
  [ -n "$hits" ] && echo "$hits"
  [ -n "$throws" ] && echo "$throws"
  [ -n "$simulator$common_used" ] && echo "The simulator includes tool code:"
  [ -n "$simulator" ] && echo "$simulator"
  [ -n "$common_used" ] && echo "$common_used"
  [ -n "$runner" ] && echo "The DOS runner includes tool code:" && echo "$runner"
  [ -n "$loops" ] && printf 'Include loops inside a folder (modules in the loop):\n%s' "$loops"
  [ -n "$engines" ] && echo "nk's engines include each other:" && echo "$engines"
  exit 1
fi
echo "layering and freestanding rules hold in: ${dirs[*]} (veltor7 without host/); pcsim includes no tool code;"
echo "the DOS runner no tool code; no folder has an include loop, and nk's engines include each other nowhere"
