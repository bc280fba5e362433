#!/usr/bin/env bash
# The layers hold both ways. Prints each offending line.
#  - Tool and common code stays freestanding: no pcsim/ or host/ headers, no allocating
#    containers, streams, exceptions or threads. Veltor7's sources too, all of veltor7/:
#    its host glue (the UEFI stand-in) is host/uefi/.
#  - The simulator (pcsim/) never includes tool code or the host glue; of common/ it uses
#    only the Firmware interface it implements and the layout helper. A firmware contract
#    is written once on each side and the tests hold the two together. The pcsim command
#    (pcsim/tool/) may also start the DOS runner (host/dos_runner/run_command.h), nothing
#    else of host/.
#  - The DOS runner (host/dos_runner/) includes no tool code: it runs the shipped .EXE.
#  - Each folder (tool code, the simulator, the host glue and the DOS layer) reads top-down:
#    no include loop between its modules (a module is a .h with its .cpp), and nk's two
#    engines never include each other.
#  - A simulated board is a list of devices and a firmware personality: a device
#    (pcsim/devices/) claims its own ports, memory regions and PCI functions and registers no
#    BIOS function; the BIOS services (pcsim/firmware/) claim nothing; a board (pcsim/boards/)
#    does neither itself.
set -u
cd "$(dirname "$0")/.."
sources=(--include='*.h' --include='*.cpp')
dirs=()
for d in common nk pelm lorq707 tavimo veltor7; do [ -d "$d" ] && dirs+=("$d"); done
banned='#include[[:space:]]*[<"](pcsim/|host/|string>|vector>|map>|unordered_map>|set>|list>|deque>|iostream>|fstream>|sstream>|thread>|mutex>|chrono>|functional>|memory>|stdexcept>|exception>|typeinfo>)'
hits=$(grep -rnE "$banned" "${dirs[@]}" "${sources[@]}" || true)
throws=$(grep -rnE '\b(throw|try|catch|dynamic_cast|typeid)\b' "${dirs[@]}" "${sources[@]}" |
         grep -vE '^\S+:\s*//' || true)
tool_code='#include[[:space:]]*"(nk|pelm|lorq707|tavimo|veltor7|host)/'
simulator=$(grep -rnE "$tool_code" pcsim "${sources[@]}" |
           grep -vE '^pcsim/tool/[^:]+:[0-9]+:#include[[:space:]]*"host/dos_runner/run_command\.h"' || true)
runner=$(grep -rnE '#include[[:space:]]*"(nk|pelm|lorq707|tavimo|veltor7|dos)/' host/dos_runner "${sources[@]}" || true)
common_used=$(grep -rnE '#include[[:space:]]*"common/' pcsim "${sources[@]}" |
              grep -vE '"common/(firmware|layout)\.h"' || true)
# Module include pairs of one folder ("from to", modules of that folder only); tsort names
# any loop on standard error.
loops=""
for d in $(find "${dirs[@]}" pcsim host dos -type d); do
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
claims='\.Claim\(|\.Map\(|\.AddFunction\('
services='RegisterInterrupt|RegisterSmi|RegisterFarEntry|BiosInterrupt|PlaceInBiosRom'
boards=$( (grep -rnE "$claims|$services" pcsim/boards "${sources[@]}";
           grep -rnE "$services" pcsim/devices "${sources[@]}";
           grep -rnE "$claims" pcsim/firmware "${sources[@]}") | grep -vE '^\S+:\s*//' || true)
if [ -n "$hits$throws$simulator$common_used$runner$loops$engines$boards" ]; then
  [ -n "$hits$throws" ] && echo "Freestanding rule broken:"
  [ -n "$hits" ] && echo "$hits"
  [ -n "$throws" ] && echo "$throws"
  [ -n "$simulator$common_used" ] && echo "The simulator includes tool code:"
  [ -n "$simulator" ] && echo "$simulator"
  [ -n "$common_used" ] && echo "$common_used"
  [ -n "$runner" ] && echo "The DOS runner includes tool code:" && echo "$runner"
  [ -n "$loops" ] && printf 'Include loops inside a folder (modules in the loop):\n%s' "$loops"
  [ -n "$engines" ] && echo "nk's engines include each other:" && echo "$engines"
  [ -n "$boards" ] && echo "A board, device or BIOS service does another's part:" && echo "$boards"
  exit 1
fi
echo "layering and freestanding rules hold in: ${dirs[*]}; pcsim includes no tool code;"
echo "the DOS runner no tool code; no folder has an include loop, and nk's engines include each other nowhere;"
echo "boards claim nothing and register no BIOS function, devices claim their own and register none, BIOS services claim none"
