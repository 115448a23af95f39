#!/usr/bin/env bash
# Writes the picture at the top of the README (docs/images/house.png): the living room of the first
# house as a fresh game shows it, drawn by the game itself, headless.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target plumvale
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$OLDPWD/build/default/app/plumvale" --headless --data-dir "$work/data" \
  --scenario "$OLDPWD/assets/scenarios/ReadmePicture.json" >/dev/null)
mkdir -p docs/images
cp "$work/house.png" docs/images/house.png
echo "wrote docs/images/house.png ($(stat -c %s docs/images/house.png) bytes)"
