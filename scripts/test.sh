#!/usr/bin/env bash
# Builds (scripts/setup.sh) and runs every test with CTest.
# Usage: scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build; [ "${1:-}" = "--sanitize" ] && dir=build-sanitize
scripts/setup.sh "$@"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
