#!/usr/bin/env bash
# Kill trials: starts the progress writer (the game's own operations on a store
# file), kills it with SIGKILL at a random moment while it writes, and checks
# after each kill that the store opens cleanly and holds every value flushed
# before it. The trials of one lane share one data folder, as the runs of one
# player do; lanes run side by side, each in a folder of its own under /tmp.
# Each check reads only what its own run wrote, against a small running tally
# of the lane's earlier runs, so a trial costs the same however many came before.
#
#   scripts/kill-trials.sh [TRIALS] [KILL_TRIAL_BINARY] [LANES]
#   (defaults: 2000 trials, build/debug/tests/kill_trial, 1 lane)
set -euo pipefail
cd "$(dirname "$0")/.."
trials="${1:-2000}"
bin="$(realpath "${2:-build/debug/tests/kill_trial}")"
lanes="${3:-1}"
[ -x "$bin" ] || { echo "kill-trials: no $bin; build first (cmake --build --preset debug)" >&2; exit 2; }
[ "$lanes" -ge 1 ] || { echo "kill-trials: LANES must be at least 1" >&2; exit 2; }

# One lane: trials FIRST..LAST in folder DIR; its counts go to DIR/counts.
lane() {
  local dir="$1" first="$2" last="$3"
  local writing=0 ended=0 flushed=0 lost=0 unreadable=0 errors=0 before=0 inside=0 after=0 i pid="" w result rc
  # A lane stopped from outside takes its writer with it (it never ends by itself).
  trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; exit 1' TERM
  for ((i = first; i <= last; i++)); do
    # Emptied first, so the wait below never sees the last trial's lines.
    : >"$dir/out"
    "$bin" write "$dir/data" "$i" >"$dir/out" 2>>"$dir/stderr" &
    pid=$!
    # Wait until it is writing, then let it run a random 0 to 99 ms more.
    for ((w = 0; w < 1000; w++)); do
      grep -q pending "$dir/out" 2>/dev/null && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.01
    done
    sleep "0.$(printf '%03d' $((RANDOM % 100)))"
    kill -9 "$pid" 2>/dev/null || true
    rc=0
    wait "$pid" 2>/dev/null || rc=$?
    # Anything but the kill ending the writer is a fault of its own.
    if [ "$rc" -ne 137 ]; then
      ended=$((ended + 1))
      echo "trial $i: the writer ended by itself (status $rc): $(tail -n 3 "$dir/stderr" | tr '\n' ' ')"
    fi
    if grep -q pending "$dir/out"; then
      writing=$((writing + 1))
    else
      echo "trial $i: killed before it began writing; output: $(head -c 200 "$dir/out"); stderr: $(tail -n 3 "$dir/stderr" | tr '\n' ' ')"
    fi
    flushed=$((flushed + $(grep -c '"flushed"' "$dir/out" || true)))
    rc=0
    result="$("$bin" check "$dir/data" "$dir/out" "$dir/tally.json")" || rc=$?
    case "$rc:$result" in
      "0:ok before"*) before=$((before + 1)) ;;
      "0:ok inside"*) inside=$((inside + 1)) ;;
      "0:ok after"*) after=$((after + 1)) ;;
      3:*) unreadable=$((unreadable + 1)); echo "trial $i: $result"; cp "$dir/out" "$dir/out-$i" ;;
      1:*) lost=$((lost + 1)); echo "trial $i: $result"; cp "$dir/out" "$dir/out-$i" ;;
      *) errors=$((errors + 1)); echo "trial $i: the check failed ($rc): $result"; cp "$dir/out" "$dir/out-$i" ;;
    esac
  done
  echo "$writing $ended $flushed $lost $unreadable $errors $before $inside $after" >"$dir/counts"
}

# The check must be able to fail: on a copy of a lane's folder, a store rolled
# back to nothing must read as lost (1), a damaged one as unreadable (3).
check_fails() {
  local dir="$1" spoil="$2" want="$3" copy rc=0
  copy="$(mktemp -d /tmp/garden-kill-trials-spoilt.XXXXXX)"
  cp -r "$dir/data" "$dir/tally.json" "$copy/"
  : >"$copy/out"
  case "$spoil" in
    rolled-back) rm -f "$copy/data/progress.sqlite"* ;;
    damaged) head -c 8192 /dev/zero | tr '\0' '\377' | dd of="$copy/data/progress.sqlite" bs=1 seek=100 conv=notrunc status=none ;;
  esac
  "$bin" check "$copy/data" "$copy/out" "$copy/tally.json" >/dev/null 2>&1 || rc=$?
  rm -rf "$copy"
  [ "$rc" -eq "$want" ] || { echo "kill-trials: a $spoil store gave the check status $rc, not $want" >&2; return 1; }
}

start=$(date +%s)
dirs=() lanepids=()
trap 'kill "${lanepids[@]}" 2>/dev/null; wait; rm -rf "${dirs[@]}"; exit 130' INT TERM
for ((l = 0; l < lanes; l++)); do
  dirs+=("$(mktemp -d /tmp/garden-kill-trials.XXXXXX)")
  # Trials are numbered 1..TRIALS across the lanes; the number seeds the writer.
  lane "${dirs[l]}" $((l * trials / lanes + 1)) $(((l + 1) * trials / lanes)) &
  lanepids+=($!)
done
wait
writing=0 ended=0 flushed=0 lost=0 unreadable=0 errors=0 before=0 inside=0 after=0
for dir in "${dirs[@]}"; do
  read -r w n f lo u e b i a <"$dir/counts"
  writing=$((writing + w)) ended=$((ended + n)) flushed=$((flushed + f)) lost=$((lost + lo)) unreadable=$((unreadable + u)) errors=$((errors + e))
  before=$((before + b)) inside=$((inside + i)) after=$((after + a))
done
check_fails "${dirs[0]}" rolled-back 1 || errors=$((errors + 1))
check_fails "${dirs[0]}" damaged 3 || errors=$((errors + 1))
echo "kill trials: $trials in $lanes lane(s), killed while writing: $writing, writer ended by itself: $ended, operations flushed: $flushed," \
     "kills before / inside / after a commit: $before / $inside / $after," \
     "lost a value: $lost, store unreadable: $unreadable, check faults (failed to run, or passed a spoilt store): $errors, seconds: $(( $(date +%s) - start ))"
if [ "$lost" -eq 0 ] && [ "$unreadable" -eq 0 ] && [ "$errors" -eq 0 ] && [ "$ended" -eq 0 ]; then
  rm -rf "${dirs[@]}"
else
  echo "kill-trials: the folders of the failed lanes are kept: ${dirs[*]}" >&2
  exit 1
fi
