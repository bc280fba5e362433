#!/usr/bin/env bash
# Builds the DOS executables (NK.EXE, PELM.EXE ...) into BUILD_DIR/bin/dos and prints their
# size report. Configures BUILD_DIR first when needed; scripts/setup.sh installs the
# packages (g++-multilib for the 16-bit build, dosbox for the tests).
# Usage: scripts/build-dos.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
[ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target dos -j"$(nproc)"
cat "$dir"/dos/*.size
ls -l "$dir"/bin/dos/*.EXE
