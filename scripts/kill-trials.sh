#!/usr/bin/env bash
# Kill trials: starts the progress writer (the game's own operations on a store
# file), kills it with SIGKILL at a random moment while it writes, and checks
# after each kill that the store opens cleanly and holds every value flushed
# before it. The trials of one lane share one data folder, as the runs of one
# player do; lanes run side by side, each in a folder of its own under /tmp.
# Each check reads only what its own run wrote, against a small running tally
# of the lane's earlier runs, so a trial costs the same however many came before.
#
# Trials of two copies at once start two writers on one folder, kill them at
# two random moments, and check that the store opens cleanly and that no
# progress either copy reported saved, in this run or an earlier one, was
# taken back by the other.
#
#   scripts/kill-trials.sh [TRIALS] [KILL_TRIAL_BINARY] [LANES] [PAIR_TRIALS]
#   (defaults: 2000 trials, build/debug/tests/kill_trial, 1 lane, TRIALS/4
#   trials of two copies at once, on top of TRIALS, in as many lanes again)
set -euo pipefail
cd "$(dirname "$0")/.."
trials="${1:-2000}"
bin="$(realpath "${2:-build/debug/tests/kill_trial}")"
lanes="${3:-1}"
pairs="${4:-$((trials / 4))}"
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

# Two copies at once: trials FIRST..LAST in folder DIR; counts to DIR/counts.
pair_lane() {
  local dir="$1" first="$2" last="$3"
  local writing=0 ended=0 flushed=0 lost=0 unreadable=0 errors=0 i c w rc result
  local pids=("" "")
  trap 'kill -9 ${pids[*]} 2>/dev/null; exit 1' TERM
  # The shell's own notes on the killed writers ("Killed") are not the lane's output.
  exec 2>/dev/null
  for ((i = first; i <= last; i++)); do
    for c in 0 1; do
      : >"$dir/out$c"
      "$bin" write-shared "$dir/data" $((2 * i + c)) >"$dir/out$c" 2>>"$dir/stderr" &
      pids[c]=$!
    done
    for c in 0 1; do
      for ((w = 0; w < 1000; w++)); do
        grep -q writing "$dir/out$c" 2>/dev/null && break
        kill -0 "${pids[c]}" 2>/dev/null || break
        sleep 0.01
      done
    done
    # Both write against each other for a while; each is killed at a moment of its own.
    sleep "0.$(printf '%03d' $((RANDOM % 100)))"
    kill -9 "${pids[0]}" 2>/dev/null || true
    sleep "0.$(printf '%03d' $((RANDOM % 50)))"
    kill -9 "${pids[1]}" 2>/dev/null || true
    for c in 0 1; do
      rc=0
      wait "${pids[c]}" 2>/dev/null || rc=$?
      if [ "$rc" -ne 137 ]; then
        ended=$((ended + 1))
        echo "pair trial $i: copy $c ended by itself (status $rc): $(tail -n 3 "$dir/stderr" | tr '\n' ' ')"
      fi
      if grep -q writing "$dir/out$c"; then writing=$((writing + 1)); fi
      flushed=$((flushed + $(grep -c '"flushed"' "$dir/out$c" || true)))
    done
    pids=("" "")
    rc=0
    result="$("$bin" check-shared "$dir/data" "$dir/tally.json" "$dir/out0" "$dir/out1")" || rc=$?
    case "$rc:$result" in
      "0:ok"*) ;;
      3:*) unreadable=$((unreadable + 1)); echo "pair trial $i: $result" ;;
      1:*) lost=$((lost + 1)); echo "pair trial $i: $result"; cp "$dir/out0" "$dir/out0-$i"; cp "$dir/out1" "$dir/out1-$i" ;;
      *) errors=$((errors + 1)); echo "pair trial $i: the check failed ($rc): $result" ;;
    esac
  done
  echo "$writing $ended $flushed $lost $unreadable $errors" >"$dir/counts"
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

# The same for two copies: a store rolled back to nothing must read as lost (1).
check_pair_fails() {
  local dir="$1" copy rc=0
  copy="$(mktemp -d /tmp/garden-kill-trials-spoilt.XXXXXX)"
  cp -r "$dir/data" "$dir/tally.json" "$copy/"
  : >"$copy/out"
  rm -f "$copy/data/progress.sqlite"*
  "$bin" check-shared "$copy/data" "$copy/tally.json" "$copy/out" >/dev/null 2>&1 || rc=$?
  rm -rf "$copy"
  [ "$rc" -eq 1 ] || { echo "kill-trials: a rolled-back shared store gave the check status $rc, not 1" >&2; return 1; }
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
pairdirs=()
if [ "$pairs" -gt 0 ]; then
  for ((l = 0; l < lanes; l++)); do
    pairdirs+=("$(mktemp -d /tmp/garden-kill-trials-pairs.XXXXXX)")
    dirs+=("${pairdirs[l]}")
    pair_lane "${pairdirs[l]}" $((l * pairs / lanes + 1)) $(((l + 1) * pairs / lanes)) &
    lanepids+=($!)
  done
fi
wait
writing=0 ended=0 flushed=0 lost=0 unreadable=0 errors=0 before=0 inside=0 after=0
for ((l = 0; l < lanes; l++)); do
  read -r w n f lo u e b i a <"${dirs[l]}/counts"
  writing=$((writing + w)) ended=$((ended + n)) flushed=$((flushed + f)) lost=$((lost + lo)) unreadable=$((unreadable + u)) errors=$((errors + e))
  before=$((before + b)) inside=$((inside + i)) after=$((after + a))
done
pwriting=0 pflushed=0
for dir in "${pairdirs[@]}"; do
  read -r w n f lo u e <"$dir/counts"
  pwriting=$((pwriting + w)) ended=$((ended + n)) pflushed=$((pflushed + f)) lost=$((lost + lo)) unreadable=$((unreadable + u)) errors=$((errors + e))
done
check_fails "${dirs[0]}" rolled-back 1 || errors=$((errors + 1))
check_fails "${dirs[0]}" damaged 3 || errors=$((errors + 1))
if [ "$pairs" -gt 0 ]; then check_pair_fails "${pairdirs[0]}" || errors=$((errors + 1)); fi
echo "kill trials: $trials in $lanes lane(s), killed while writing: $writing, writer ended by itself: $ended, operations flushed: $flushed," \
     "kills before / inside / after a commit: $before / $inside / $after;" \
     "$pairs trials of two copies at once, copies killed while writing: $pwriting, operations flushed: $pflushed;" \
     "lost a value: $lost, store unreadable: $unreadable, check faults (failed to run, or passed a spoilt store): $errors, seconds: $(( $(date +%s) - start ))"
if [ "$lost" -eq 0 ] && [ "$unreadable" -eq 0 ] && [ "$errors" -eq 0 ] && [ "$ended" -eq 0 ]; then
  rm -rf "${dirs[@]}"
else
  echo "kill-trials: the folders of the failed lanes are kept: ${dirs[*]}" >&2
  exit 1
fi
