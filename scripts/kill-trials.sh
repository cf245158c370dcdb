#!/usr/bin/env bash
# Kill trials: starts the progress writer (the game's own operations on a store
# file), kills it with SIGKILL at a random moment while it writes, and checks
# after each kill that the store opens cleanly and holds every value flushed
# before it. All trials share one data folder, as the runs of one player do.
#
#   scripts/kill-trials.sh [TRIALS] [KILL_TRIAL_BINARY]
#   (defaults: 2000 trials, build/debug/tests/kill_trial)
set -euo pipefail
cd "$(dirname "$0")/.."
trials="${1:-2000}"
bin="${2:-build/debug/tests/kill_trial}"
[ -x "$bin" ] || { echo "kill-trials: no $bin; build first (cmake --build --preset debug)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
report="$work/report.jsonl"
: >"$report"
lost=0
writing=0
start=$(date +%s)
for ((i = 1; i <= trials; i++)); do
  "$bin" write "$work/data" "$i" >"$work/out" 2>>"$work/stderr" &
  pid=$!
  # Wait until it is writing, then let it run a random 0 to 100 ms more.
  for ((w = 0; w < 1000; w++)); do
    grep -q pending "$work/out" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  sleep "0.$(printf '%03d' $((RANDOM % 100)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  grep -q pending "$work/out" && writing=$((writing + 1))
  # A line the kill cut short stays on a line of its own.
  { cat "$work/out"; echo; } >>"$report"
  if ! result="$("$bin" check "$work/data" "$report")"; then
    lost=$((lost + 1))
    echo "trial $i: $result"
  fi
done
operations="$(grep -c '"flushed"' "$report" || true)"
echo "kill trials: $trials, killed while writing: $writing, operations flushed: $operations," \
     "trials that lost a value or found the store damaged: $lost, seconds: $(( $(date +%s) - start ))"
[ "$lost" -eq 0 ]
