#!/usr/bin/env bash
# One table of every shipped scene: load time and the frame drawn at 1080 × 1920 by
# the software renderer (bench/scene_bench), the CPU per frame while the bot plays
# the whole game (scripts/bot/garden_bot.py --cpu: update only, headless, no
# drawing), then start to first frame (bench/startup_bench.sh) and the store flush.
#   bench/scene_table.sh [build dir, default build/release]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
work="$(mktemp -d /tmp/garden-scene-table.XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$build/bench/scene_bench" > "$work/scenes.jsonl"
python3 "$root/scripts/bot/garden_bot.py" --exe "$build/garden" --stops 1-16 --out "$work/bot" --cpu "$work/cpu.json" \
    > "$work/bot.txt"
bash "$root/bench/startup_bench.sh" "$build/garden" 20 > "$work/startup.json"
python3 - "$work" <<'PY'
import json, sys, os
work = sys.argv[1]
lines = [json.loads(l) for l in open(os.path.join(work, "scenes.jsonl"))]
cpu = json.load(open(os.path.join(work, "cpu.json")))
startup = json.load(open(os.path.join(work, "startup.json")))
print("| scene | load mean / p95 ms | CPU per frame played: mean / p95 ms (frames) | frame 1080×1920, software: mean / p95 ms |")
print("|---|---|---|---|")
for l in lines:
    if l["workload"] != "scene":
        continue
    played = cpu.get(l["scene"])
    cell = "%.3f / %.3f (%d)" % (played["mean_ms"], played["p95_ms"], played["frames"]) if played else "not on the bot's path"
    print("| %s | %.2f / %.2f | %s | %.1f / %.1f |" % (l["scene"], l["load_mean_ms"], l["load_p95_ms"], cell,
                                                  l["draw_1080x1920_mean_ms"], l["draw_1080x1920_p95_ms"]))
print()
print("start to first frame (headless, splash, mean of %d runs): %.1f ms" % (startup["runs"], startup["mean_ms"]))
for l in lines:
    if l["workload"] == "store_flush":
        print("store flush, %s changed (%d flushes): mean %.2f ms, p95 %.2f ms" % (l["changed"], l["flushes"], l["mean_ms"], l["p95_ms"]))
PY
tail -1 "$work/bot.txt"
