#!/usr/bin/env bash
# Runs the fuzz targets (built by the "fuzz" preset) on the checked-in seed
# corpus, one after the other, each for SECONDS of wall time:
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (defaults: 20 s, every target)
# New inputs go to a scratch copy of the corpus, never into the tree; an input
# that fails is kept under build/fuzz/findings/<target>/ and fails the run.
# Figures (runs, coverage, corpus size) are printed per target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(progress_texts daily_reward calendar_rule decoration_text scene_loader animation_loader drive_line store_file)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for t in "${targets[@]}"; do
  bin="build/fuzz/fuzz/fuzz_$t"
  [ -x "$bin" ] || { echo "fuzz: no $bin; build it with: cmake --preset fuzz && cmake --build --preset fuzz" >&2; exit 2; }
  mkdir -p "$work/$t" "build/fuzz/findings/$t"
  cp -r "fuzz/corpus/$t/." "$work/$t/"
  # Whole scene files are large; other inputs stay small.
  max_len=4096
  case "$t" in scene_loader) max_len=65536 ;; store_file) max_len=32768 ;; esac
  # Leaks are left to the asan test suite: libFuzzer's leak check counts the
  # engine kept for the whole run.
  if ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
     "$bin" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="build/fuzz/findings/$t/" "$work/$t" >"$work/$t.log" 2>&1; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo ?)"
    cov="$(grep -o 'cov: [0-9]*' "$work/$t.log" | tail -1 | grep -o '[0-9]*' || echo ?)"
    echo "fuzz $t: ${seconds}s, $runs runs, coverage $cov, corpus $(ls "$work/$t" | wc -l) inputs, no finding"
  else
    failed=1
    echo "fuzz $t: FINDING (input kept in build/fuzz/findings/$t/)"
    grep -E "ERROR|SUMMARY|runtime error|==[0-9]+==" "$work/$t.log" | head -20
  fi
done
exit "$failed"
