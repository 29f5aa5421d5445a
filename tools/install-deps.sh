#!/usr/bin/env bash
# Installs from Debian's packages whatever a fresh machine lacks to build, run and test Tenfold.
# Safe to run twice: packages already present are skipped, and apt-get update runs at most once.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libpango1.0-dev libcairo2-dev librsvg2-dev
  fonts-dejavu-core fonts-droid-fallback fontconfig
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  dpkg-dev file appstream
  xvfb
  clang-format
  clang libclang-rt-dev python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
