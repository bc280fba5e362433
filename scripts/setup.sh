#!/usr/bin/env bash
# Installs the missing Debian packages, then configures and builds everything into build/.
# Usage: scripts/setup.sh [--sanitize | --release]   (--sanitize builds build-sanitize/ with
# ASan+UBSan, --release builds build-release/ as Release; PIT_JOBS sets the parallel jobs,
# default one per processor)
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t wanted < <(grep -v '^#' scripts/packages.txt | grep -v '^$')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

dir=build; type=RelWithDebInfo; extra=()
case "${1:-}" in
  --sanitize) dir=build-sanitize; extra=(-DPIT_SANITIZE=ON) ;;
  --release) dir=build-release; type=Release ;;
esac
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "${extra[@]}" >/dev/null
cmake --build "$dir" -j"${PIT_JOBS:-$(nproc)}"
