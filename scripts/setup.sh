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
  # apt's own progress stays visible: on a fresh machine this step can take minutes.
  echo "setup: installing ${#missing[@]} Debian packages: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "setup: apt-get update"
  $SUDO apt-get update -q
  echo "setup: apt-get install"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
  echo "setup: packages installed"
else
  echo "setup: all ${#wanted[@]} Debian packages of scripts/packages.txt are installed"
fi

dir=build; type=RelWithDebInfo; extra=()
case "${1:-}" in
  --sanitize) dir=build-sanitize; extra=(-DPIT_SANITIZE=ON) ;;
  --release) dir=build-release; type=Release ;;
esac
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "${extra[@]}" >/dev/null
cmake --build "$dir" -j"${PIT_JOBS:-$(nproc)}"
