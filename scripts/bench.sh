#!/usr/bin/env bash
# Builds in release mode and runs every benchmark program, writing each program's results as JSON
# under build/release/bench-results/, one summary of all of them (summary.json: the machine's core
# count and every benchmark's times) and a short table to stdout. Two rows of the summary come from
# the game itself, run headless on the first house: start_to_first_frame (the whole process of one
# frame, median of 3 runs) and peak_memory_first_house (the largest resident size of a run that
# opens the house, in MiB).
# Usage: scripts/bench.sh [--benchmark_filter=REGEX ...]   (extra arguments go to every program;
# the filter also picks the game's own rows, and a program with no matching row is left out)
# PLUMVALE_BUILD_JOBS=N builds with N jobs instead of one per core (a machine shared with builds).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh bench
cmake --preset release -DPLUMVALE_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j "${PLUMVALE_BUILD_JOBS:-$(nproc)}"

filter=""
for arg in "$@"; do
  case "$arg" in
    --benchmark_filter=*) filter="${arg#--benchmark_filter=}" ;;
  esac
done

out=build/release/bench-results
mkdir -p "$out"
# Rows of an earlier run must not pass for this one's.
rm -f "$out"/plumvale_*.json "$out/summary.json"
echo "cores: $(nproc)"
for program in build/release/bench/plumvale_*_bench; do
  name=$(basename "$program")
  if [[ -n "$filter" ]]; then
    listed=$("$program" --benchmark_list_tests=true "--benchmark_filter=$filter" 2>/dev/null || true)
    [[ -z "$listed" ]] && continue  # nothing of this program matches
  fi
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

# The game's own rows: a headless run of the first house on a fresh data folder each time.
python3 - "$out" "$filter" build/release/app/plumvale <<'PY'
import json, os, re, resource, shutil, statistics, subprocess, sys, tempfile, time
out, pattern, game = sys.argv[1], sys.argv[2], sys.argv[3]

def wanted(name):
    if not pattern:
        return True
    if pattern.startswith("-"):
        return re.search(pattern[1:], name) is None
    return re.search(pattern, name) is not None

def run(frames):
    """Wall seconds and peak resident KiB of one headless run of the first house."""
    data = tempfile.mkdtemp(prefix="plumvale-bench-run-")
    try:
        start = time.perf_counter()
        proc = subprocess.Popen([game, "--headless", "--data-dir", data, "--scene", "GameRoom1", "--frames", str(frames)],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=dict(os.environ, PLUMVALE_SECURE_KEY="e" * 64))
        _, status, usage = os.wait4(proc.pid, 0)
        seconds = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{game} failed")
        return seconds, usage.ru_maxrss
    finally:
        shutil.rmtree(data, ignore_errors=True)

rows = []
if wanted("start_to_first_frame"):
    seconds = statistics.median(run(1)[0] for _ in range(3))
    rows.append({"name": "start_to_first_frame", "real_time": seconds * 1e3, "cpu_time": 0.0, "time_unit": "ms"})
if wanted("peak_memory_first_house"):
    # Five seconds of play: the house is open and at rest well before the end.
    peak = max(run(300)[1] for _ in range(3))
    rows.append({"name": "peak_memory_first_house", "real_time": peak / 1024.0, "cpu_time": 0.0, "time_unit": "MiB"})
for r in rows:
    print(f"{r['name']:<60} {r['real_time']:>12.3f} {r['time_unit']:<3}")
if rows:
    json.dump({"benchmarks": rows}, open(os.path.join(out, "plumvale_headless_run.json"), "w"), indent=1)
PY

python3 - "$out" "$(nproc)" <<'PY'
import glob, json, os, sys
out, cores = sys.argv[1], int(sys.argv[2])
rows = []
for path in sorted(glob.glob(os.path.join(out, "plumvale_*.json"))):
    program = os.path.basename(path)[:-len(".json")]
    for b in json.load(open(path)).get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        rows.append({"program": program, "name": b["name"], "real_time": b["real_time"], "cpu_time": b["cpu_time"],
                     "time_unit": b["time_unit"]})
json.dump({"cores": cores, "benchmarks": rows}, open(os.path.join(out, "summary.json"), "w"), indent=1)
PY
echo "results: $out/ (summary.json has every row)"
