#!/usr/bin/env bash
# Every shipped scene's mean main-thread CPU per frame on two builds, measured
# the same way on both from outside the game, so that a build whose driver
# lacks newer commands is measured exactly like a newer one.
#
# Each scene is started on its own (`garden --headless --drive --scene NAME`,
# fresh data folder, fixed seed and clock, 1080 × 1920, the driver's fixed frame
# time, no drawing) and left idle: 60 warm-up frames, then up to 600 frames in
# steps of 10. Before and after each step the main thread's CPU time is read
# from /proc/<pid>/task/<pid>/schedstat while the game waits for its next
# command; only steps that begin and end in the scene count. A scene that
# leaves by itself within the warm-up (a hand-over scene) is measured again
# from its first frame, one frame per step, for as long as it stays. A second
# table does the same with touch: each measured step of 10 frames is one drag
# of the driver (press, 8 moves, release) along a fixed round of strokes over
# the screen, so what the fingers meet is the same game on both builds (frames
# after a stroke leaves the scene do not count). Runs alternate between the
# builds; a scene's figure is the median of the runs' means. Scenes found only
# in the second build's tree read "new".
#
#   bench/scene_before_after.sh BEFORE_BUILD AFTER_BUILD [RUNS, default 5]
#   (build dirs of release trees, e.g. ../measure-before/build/release build/release)
set -euo pipefail
[ $# -ge 2 ] || { sed -n 2,18p "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
exec python3 - "$@" <<'PY'
import json, os, statistics, subprocess, sys, tempfile

before, after = (os.path.abspath(b) for b in sys.argv[1:3])
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
WARM_UP, FRAMES, STEP = 60, 600, 10
# Screen pixels at 1080 × 1920: from the bottom (where tools wait) into the
# play area, and across it.
STROKES = [((200, 1750), (540, 900)), ((540, 1750), (300, 800)), ((880, 1750), (700, 900)),
           ((200, 700), (880, 1300)), ((880, 700), (200, 1300)), ((540, 500), (540, 1500)),
           ((150, 1000), (930, 1000)), ((300, 1500), (800, 600))]


def source_dir(build):
    for line in open(os.path.join(build, "CMakeCache.txt")):
        if line.startswith("CMAKE_HOME_DIRECTORY:"):
            return line.split("=", 1)[1].strip()
    sys.exit("no source folder in " + build)


def scenes(build):
    folder = os.path.join(source_dir(build), "assets", "scenes")
    return sorted(f[:-5] for f in os.listdir(folder) if f.endswith(".json"))


class Game:
    def __init__(self, build, scene, data):
        self.p = subprocess.Popen(
            [os.path.join(build, "garden"), "--headless", "--drive", "--scene", scene, "--data-dir", data,
             "--seed", "7", "--clock", "2026-03-10T10:00:00", "--size", "1080x1920"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.stat = "/proc/%d/task/%d/schedstat" % (self.p.pid, self.p.pid)

    def cmd(self, **c):
        self.p.stdin.write(json.dumps(c) + "\n")
        self.p.stdin.flush()
        answer = json.loads(self.p.stdout.readline())
        if not answer.get("ok"):
            raise RuntimeError(answer)
        return answer

    def cpu_ns(self):  # the main thread's time on a CPU so far
        with open(self.stat) as f:
            return int(f.read().split()[0])

    def close(self):
        self.cmd(cmd="quit")
        self.p.wait()


def measure(build, scene, warm_up, frames, step, touch=False):
    """CPU nanoseconds and frames of the steps spent wholly in the scene; whether it left."""
    with tempfile.TemporaryDirectory(prefix="garden-before-after.") as data:
        game = Game(build, scene, data)
        try:
            if game.cmd(cmd="scene")["scene"] != scene:
                return 0, 0, True
            for _ in range(0, warm_up, step):
                game.cmd(cmd="step", frames=step)
                if game.cmd(cmd="scene")["scene"] != scene:
                    return 0, 0, True
            ns = counted = 0
            while counted < frames:
                (fx, fy), (tx, ty) = STROKES[(counted // step) % len(STROKES)]
                start = game.cpu_ns()
                if touch:  # down, step - 2 moves and up: one frame each
                    game.cmd(cmd="drag", **{"from": {"x": fx, "y": fy}}, to={"x": tx, "y": ty}, frames=step - 2)
                else:
                    game.cmd(cmd="step", frames=step)
                spent = game.cpu_ns() - start
                if game.cmd(cmd="scene")["scene"] != scene:
                    return ns, counted, True
                ns, counted = ns + spent, counted + step
            return ns, counted, False
        finally:
            game.close()


def run(build, scene, touch):
    ns, frames, left = measure(build, scene, WARM_UP, FRAMES, STEP, touch)
    if frames < STEP and not touch:  # gone within the warm-up: from its first frame, frame by frame
        ns, frames, left = measure(build, scene, 0, FRAMES, 1)
    return ns, frames


old = set(scenes(before))


def table(touch):
    rows = []
    for scene in scenes(after):
        builds = [b for b in (before, after) if b == after or scene in old]
        means = {b: [] for b in builds}
        counts = {b: [] for b in builds}
        for _ in range(runs):
            for b in builds:
                ns, frames = run(b, scene, touch)
                counts[b].append(frames)
                if frames:
                    means[b].append(ns / frames / 1e6)
        figure = {b: statistics.median(m) if m else None for b, m in means.items()}
        frames = {b: min(c) for b, c in counts.items()}
        rows.append((scene, figure.get(before), figure[after], frames.get(before), frames[after], scene in old))
        print(json.dumps({"scene": scene, "touch": touch, "before_ms": figure.get(before), "after_ms": figure[after],
                          "frames_before": frames.get(before), "frames_after": frames[after], "runs": runs}),
              file=sys.stderr, flush=True)
    print("| scene | before ms | after ms | ratio (after ÷ before) | frames per run, fewest (before / after) |")
    print("|---|---|---|---|---|")
    cell = lambda v: "%.4f" % v if v is not None else "–"
    for scene, b, a, fb, fa, existed in rows:
        ratio = "%.2f" % (a / b) if existed and a and b else "–"
        print("| %s | %s | %s | %s | %s / %s |" % (scene, cell(b) if existed else "new", cell(a), ratio,
                                                  fb if existed else "–", fa))
    print()


print("Idle: mean main-thread CPU per frame (median of %d runs), headless, 1080 × 1920, no drawing" % runs)
print()
table(False)
print("Touched: the same while a round of drags crosses the screen (60 idle warm-up frames first)")
print()
table(True)
print("before: %s, after: %s" % (source_dir(before), source_dir(after)))
PY
