#!/usr/bin/env bash
# Time from start to the first frame of `garden`: the headless executable
# started at the splash, one frame run, then quit; repeated, mean reported.
# Usage: bench/startup_bench.sh [build/release/garden] [runs]
set -euo pipefail
exe="${1:-build/release/garden}"
runs="${2:-20}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
start=$(date +%s%N)
for _ in $(seq "$runs"); do
  "$exe" --headless --frames 1 --scene Splash --data-dir "$data" --seed 1 >/dev/null 2>&1
done
end=$(date +%s%N)
awk -v t=$(( (end - start) / runs )) 'BEGIN { printf "{\"engine\":\"garden\",\"workload\":\"startup_to_first_frame\",\"runs\":%d,\"mean_ms\":%.2f}\n", '"$runs"', t / 1e6 }'
