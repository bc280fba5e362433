#!/usr/bin/env bash
# Tool and common code stays freestanding: no pcsim/ or host/ headers, no allocating
# containers, streams, exceptions or threads. Prints each offending line.
set -u
cd "$(dirname "$0")/.."
dirs=()
for d in common nk pelm lorq707 tavimo; do [ -d "$d" ] && dirs+=("$d"); done
banned='#include[[:space:]]*[<"](pcsim/|host/|string>|vector>|map>|unordered_map>|set>|list>|deque>|iostream>|fstream>|sstream>|thread>|mutex>|chrono>|functional>|memory>|stdexcept>|exception>|typeinfo>)'
hits=$(grep -rnE "$banned" "${dirs[@]}" --include='*.h' --include='*.cpp' || true)
throws=$(grep -rnE '\b(throw|try|catch|dynamic_cast|typeid)\b' "${dirs[@]}" --include='*.h' --include='*.cpp' | grep -vE '^\S+:\s*//' || true)
if [ -n "$hits$throws" ]; then
  echo "Freestanding rule broken:"
  [ -n "$hits" ] && echo "$hits"
  [ -n "$throws" ] && echo "$throws"
  exit 1
fi
echo "layering and freestanding rules hold in: ${dirs[*]}"
