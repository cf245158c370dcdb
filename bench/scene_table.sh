#!/usr/bin/env bash
# One table of every shipped scene: load time and the frame drawn at 1080 × 1920 by
# the software renderer (bench/scene_bench), the CPU per frame while the bot plays
# the whole game (scripts/bot/garden_bot.py --cpu: update only, headless, no
# drawing; the play corner, off the bot's path, by a minute of random play), then start to first frame (bench/startup_bench.sh) and the store flush.
#   bench/scene_table.sh [build dir, default build/release]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
work="$(mktemp -d /tmp/garden-scene-table.XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$build/bench/scene_bench" > "$work/scenes.jsonl"
python3 "$root/scripts/bot/garden_bot.py" --exe "$build/garden" --stops 1-16 --out "$work/bot" --cpu "$work/cpu.json" \
    > "$work/bot.txt"
# Scenes off the bot's path (the play corner) get a minute of a child's random play each.
python3 - "$root" "$build/garden" "$work" <<'PY'
import json, os, random, sys
root, exe, work = sys.argv[1:4]
sys.path[:0] = [os.path.join(root, "scripts"), os.path.join(root, "scripts", "bot")]
import garden_bot as bot
from soak import random_play
cpu = json.load(open(os.path.join(work, "cpu.json")))
samples = {}
for scene in ("PlayCorner", "PlayCornerMeadow"):
    if scene in cpu:
        continue
    data = os.path.join(work, "random-" + scene)
    os.makedirs(data)
    game = bot.Game(exe, data, extra=["--scene", scene])
    game.step(60)
    game.cmd(cmd="cpu", record=True)
    random_play(game, random.Random(5), 60, back=False)  # stays to be measured
    samples.setdefault(scene, []).extend(game.cmd(cmd="cpu")["scenes"].get(scene, []))
    game.close()
for scene, s in samples.items():
    if s:
        cpu[scene] = {"frames": len(s), "mean_ms": sum(s) / len(s), "p95_ms": bot.nearest_rank_p95(s), "random": True}
json.dump(cpu, open(os.path.join(work, "cpu.json"), "w"))
PY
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
    cell = "%.3f / %.3f (%d%s)" % (played["mean_ms"], played["p95_ms"], played["frames"],
                                   ", random play" if played.get("random") else "") if played else "not played"
    print("| %s | %.2f / %.2f | %s | %.1f / %.1f |" % (l["scene"], l["load_mean_ms"], l["load_p95_ms"], cell,
                                                  l["draw_1080x1920_mean_ms"], l["draw_1080x1920_p95_ms"]))
print()
print("start to first frame (headless, splash, mean of %d runs): %.1f ms" % (startup["runs"], startup["mean_ms"]))
for l in lines:
    if l["workload"] == "store_flush":
        print("store flush, %s changed (%d flushes): mean %.2f ms, p95 %.2f ms" % (l["changed"], l["flushes"], l["mean_ms"], l["p95_ms"]))
PY
tail -1 "$work/bot.txt"
