#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: a normal optimised build, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh test
jobs=$(nproc)

# CI (.ci/run sets PLUMVALE_CI=1) never opens a debugger: the optimised build keeps line tables and
# function names only, as the sanitizer build does, which makes it about a quarter cheaper.
ci_args=()
if [[ "${PLUMVALE_CI:-}" == 1 ]]; then
  ci_args=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
fi

for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" -DPLUMVALE_BUILD_TESTS=ON "${ci_args[@]}" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$preset" -j "$jobs"
done
