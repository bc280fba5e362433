#!/usr/bin/env bash
# Builds (scripts/setup.sh) and runs every test with CTest.
# Usage: scripts/test.sh [--sanitize | --release]   (the build directories of scripts/setup.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
case "${1:-}" in
  --sanitize) dir=build-sanitize ;;
  --release) dir=build-release ;;
esac
scripts/setup.sh "$@"
ctest --test-dir "$dir" --output-on-failure -j"${PIT_JOBS:-$(nproc)}"
