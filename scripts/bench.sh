#!/usr/bin/env bash
# Builds in release mode and runs every benchmark program, writing each program's results as JSON
# under build/release/bench-results/, one summary of all of them (summary.json: the machine's core
# count and every benchmark's times) and a short table to stdout.
# Usage: scripts/bench.sh [--benchmark_filter=REGEX ...]   (extra arguments go to every program)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh bench
cmake --preset release -DPLUMVALE_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j "$(nproc)"

out=build/release/bench-results
mkdir -p "$out"
echo "cores: $(nproc)"
for program in build/release/bench/plumvale_*_bench; do
  name=$(basename "$program")
  "$program" --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" >/dev/null
  python3 - "$out/$name.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
for b in data.get("benchmarks", []):
    if b.get("run_type") == "aggregate":
        continue
    print(f"{b['name']:<60} {b['real_time']:>12.3f} {b['time_unit']:<3} (cpu {b['cpu_time']:.3f})")
PY
done
python3 - "$out" "$(nproc)" <<'PY'
import glob, json, os, sys
out, cores = sys.argv[1], int(sys.argv[2])
rows = []
for path in sorted(glob.glob(os.path.join(out, "plumvale_*_bench.json"))):
    program = os.path.basename(path)[:-len(".json")]
    for b in json.load(open(path)).get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        rows.append({"program": program, "name": b["name"], "real_time": b["real_time"], "cpu_time": b["cpu_time"],
                     "time_unit": b["time_unit"]})
json.dump({"cores": cores, "benchmarks": rows}, open(os.path.join(out, "summary.json"), "w"), indent=1)
PY
echo "results: $out/ (summary.json has every row)"
