#!/usr/bin/env bash
# Runs every fuzz target under libFuzzer for a bounded time (default 60 s each), starting from a
# copy of its seed corpus made from the game's own assets. Crashes land in build/fuzz/crashes/:
# turn each into a regression test.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

bash scripts/deps.sh test
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"; then
  sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq && $sudo apt-get install -y -qq clang libclang-rt-14-dev
fi

cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMVALE_FUZZ=ON -DPLUMVALE_WERROR=OFF -DPLUMVALE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fsanitize-ignorelist=$PWD/tests/fuzz/ubsan-ignorelist.txt" >/dev/null
cmake --build build/fuzz --target fuzz_room_records fuzz_template fuzz_skeleton_json fuzz_secure_store

declare -A corpus=(
  [room_records]="assets/Data tests/fuzz/corpus/room_records"
  [template]="assets/templates assets/scenes tests/fuzz/corpus/template"
  [skeleton_json]="tools/skeleton-preview/samples tests/fuzz/corpus/skeleton_json"
  [secure_store]="tests/fuzz/corpus/secure_store"
)
mkdir -p build/fuzz/crashes
for target in room_records template skeleton_json secure_store; do
  work="build/fuzz/corpus/$target"
  mkdir -p "$work"
  for dir in ${corpus[$target]}; do find "$dir" -type f -exec cp {} "$work/" \;; done
  echo "== fuzz_$target for ${seconds} s"
  "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -artifact_prefix="build/fuzz/crashes/$target-" "$work"
done
