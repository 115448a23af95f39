#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build and run, when any is missing.
# Usage: scripts/deps.sh [build|test|bench]
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libtweeny-dev libglm-dev rapidjson-dev libsimdjson-dev
  libsodium-dev libsqlite3-dev
  libstb-dev librsvg2-dev libcairo2-dev
)
mode="${1:-build}"
if [[ "$mode" == "test" || "$mode" == "bench" ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev)
fi
# The benchmark command tables its results with a short Python script.
[[ "$mode" == "bench" ]] && packages+=(python3)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null; then sudo="sudo"; else
    echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
