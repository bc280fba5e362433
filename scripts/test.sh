#!/usr/bin/env bash
# Builds (scripts/setup.sh) and runs every test with CTest.
# Usage: scripts/test.sh [--sanitize | --release] [CTEST-ARGUMENT...]
#   (the build directories of scripts/setup.sh; further arguments go to ctest, e.g. -LE kill)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
mode=()
case "${1:-}" in
  --sanitize) dir=build-sanitize; mode=("$1"); shift ;;
  --release) dir=build-release; mode=("$1"); shift ;;
esac
scripts/setup.sh "${mode[@]}"
ctest --test-dir "$dir" --output-on-failure -j"${PIT_JOBS:-$(nproc)}" "$@"
