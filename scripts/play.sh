#!/usr/bin/env bash
# Builds the release game and starts it: scripts/play.sh [garden options]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
exec build/release/garden "$@"
