#!/usr/bin/env bash
# Builds everything under the address and undefined-behaviour sanitizers and
# runs every test, then a short run of every fuzz target (about 20 s each;
# GARDEN_FUZZ_SECONDS changes it, 0 skips it): scripts/test.sh [preset]
# The page build (scripts/build-web.sh) comes first, so the browser tests in
# ctest play it in headless Chromium; GARDEN_WEB=0 leaves it out (and they skip).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-asan}"
bash scripts/build.sh "$preset"
if [ "${GARDEN_WEB:-1}" != 0 ] && [ -f scripts/build-web.sh ]; then
  bash scripts/build-web.sh
  export GARDEN_WEB_REQUIRED=1
fi
jobs="${GARDEN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Tests never need a display or a sound card.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --preset "$preset" -j "$jobs"

# The fuzz targets: their own clang build, then a short run on the seed corpus.
fuzz_seconds="${GARDEN_FUZZ_SECONDS:-20}"
if [ "$fuzz_seconds" != 0 ]; then
  bash scripts/build.sh fuzz
  bash scripts/fuzz.sh "$fuzz_seconds"
fi
