#!/usr/bin/env bash
# Builds everything under the address and undefined-behaviour sanitizers and
# runs every test: scripts/test.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-asan}"
bash scripts/build.sh "$preset"
jobs="$(nproc 2>/dev/null || echo 2)"
# Tests never need a display or a sound card.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --preset "$preset" -j "$jobs"
