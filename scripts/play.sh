#!/usr/bin/env bash
# Builds the game and plays it: in a window where there is a display, else the scripted headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build
cmake --preset default -DPLUMVALE_BUILD_TESTS=OFF -DPLUMVALE_BUILD_BENCH=OFF >/dev/null
cmake --build --preset default --target plumvale

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec ./build/default/app/plumvale "$@"
fi
echo "No display: playing the scripted demo headless."
exec ./build/default/app/plumvale --headless --demo "$@"
