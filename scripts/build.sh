#!/usr/bin/env bash
# Configures and builds one preset (debug, release or asan): scripts/build.sh release
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/install-deps.sh
# GARDEN_JOBS caps the parallel compiles on a shared machine.
jobs="${GARDEN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
