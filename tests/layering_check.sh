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
claims='\.Claim\(|\.Map\(|\.AddFunction\('
services='RegisterInterrupt|RegisterSmi|RegisterFarEntry|BiosInterrupt|PlaceInBiosRom'
boards=$( (grep -rnE "$claims|$services" pcsim/boards "${sources[@]}";
           grep -rnE "$services" pcsim/devices "${sources[@]}";
           grep -rnE "$claims" pcsim/firmware "${sources[@]}") | grep -vE '^\S+:\s*//' || true)
if [ -n "$hits$throws$simulator$common_used$runner$boards" ]; then
  [ -n "$hits$throws" ] && echo "Freestanding rule broken:"
  [ -n "$hits" ] && echo "$hits"
  [ -n "$throws" ] && echo "$throws"
  [ -n "$simulator$common_used" ] && echo "The simulator includes tool code:"
  [ -n "$simulator" ] && echo "$simulator"
  [ -n "$common_used" ] && echo "$common_used"
  [ -n "$runner" ] && echo "The DOS runner includes tool code:" && echo "$runner"
  [ -n "$boards" ] && echo "A board, device or BIOS service does another's part:" && echo "$boards"
  exit 1
fi
echo "layering and freestanding rules hold in: ${dirs[*]}; pcsim includes no tool code; the DOS runner no tool code; boards claim nothing and register no BIOS function, devices claim their own and register none, BIOS services claim none"
