#!/usr/bin/env bash
# The whole game from a fresh store to the end of stop 16, played by the bot on the
# release build: one line per stop and per mini-game (game time, frames, real time)
# and the totals. Screenshots and the game's log stay in the data folder it prints.
#   scripts/bot/whole-game.sh [build dir, default build/release] [data folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
out="${2:-$(mktemp -d /tmp/garden-whole-game.XXXXXX)}"
if [[ ! -x "$build/garden" ]]; then
    echo "whole-game: no $build/garden; build it first (cmake --preset release && cmake --build --preset release)" >&2
    exit 2
fi
start=$(date +%s.%N)
status=0
python3 "$root/scripts/bot/garden_bot.py" --exe "$build/garden" --stops 1-16 --out "$out" || status=$?
end=$(date +%s.%N)
printf 'whole game: %.1f s wall clock, including the game starting and quitting\n' "$(echo "$end - $start" | bc)"
exit $status
