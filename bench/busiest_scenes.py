#!/usr/bin/env python3
"""The five busiest scenes, drawn: main-thread CPU per frame in a real window
(Xvfb) and in the page (headless Chromium), with draw calls per frame.

    bench/busiest_scenes.py [--build build/release] [--web-dir build/web] [--scenes A,B,...] [--cores 3-5]

1. Which five: the bot plays stops 1-6 headless with the driver's `cpu`
   samples (update only, as bench/scene_table.sh and bench/web/web_bench.py
   pick them); the five with the highest mean that stay on screen when
   started alone (transitions and loading screens move on by themselves and
   are passed over). `--scenes` names them instead.
2. Window: `garden --scene S --stats FILE` in a 540 x 960 window under Xvfb
   (Mesa's software GL), the scene left as it starts; 60 warm-up frames, then
   600 measured: this thread's CPU per frame (events, the engine's frame, its
   drawing and present; not the wait for the next frame), mean and
   nearest-rank p95, and the renderer's draw calls per frame.
3. Page: the page build at ?scene=S (real time, no drive) in a 540 x 960
   headless Chromium, the scene left as it starts; after a second, 10 s of its
   animation frames: the renderer process's main thread's CPU from
   /proc/<pid>/task/<pid>/schedstat divided by the frames counted (everything
   that thread does for the page: the WebAssembly, emscripten's glue, WebGL's
   command encoding, the browser's frame work; not the GPU process, given
   beside as its CPU per frame).

Every process is pinned to `--cores`. Prints one table and the machine's
load. Loopback only; nothing is asserted.
"""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path[:0] = [os.path.join(ROOT, "scripts", "bot"), os.path.join(ROOT, "bench", "web")]

import browser  # noqa: E402
import workloads  # noqa: E402

BOT = os.path.join(ROOT, "scripts", "bot", "garden_bot.py")
WARM_UP, MEASURED = 60, 600


def p95(values):
    v = sorted(values)
    return v[(len(v) * 95 + 99) // 100 - 1] if v else 0.0


def busiest(exe, work):
    cpu_file = os.path.join(work, "cpu.json")
    subprocess.run([sys.executable, BOT, "--exe", exe, "--stops", "1-6", "--out", os.path.join(work, "bot"),
                    "--cpu", cpu_file], check=True, stdout=subprocess.DEVNULL, timeout=3600)
    with open(cpu_file) as f:
        cpu = json.load(f)
    return sorted(cpu, key=lambda s: -cpu[s]["mean_ms"]), cpu


def window(exe, scene, work):
    """The scene in a window under Xvfb: CPU per frame (mean, p95) and draw calls."""
    stats = os.path.join(work, "stats-%s.tsv" % scene)
    data = os.path.join(work, "window-" + scene)
    os.makedirs(data, exist_ok=True)
    proc = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", exe, "--scene", scene, "--seed", "7",
                             "--data-dir", data, "--probe-url", "", "--stats", stats],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        # Real frames at the display's rate: warm-up and measured, and a margin for the start.
        deadline = time.monotonic() + 60
        time.sleep((WARM_UP + MEASURED) / 60.0 + 3)
        # The game's own process (xvfb-run's child) ends on SIGTERM as on a window close.
        for pid in workloads.descendants(proc.pid):
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                if f.read().split(b"\0")[0] == exe.encode():
                    os.kill(pid, signal.SIGTERM)
        proc.wait(timeout=max(1, deadline - time.monotonic()))
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
    frames = []
    with open(stats) as f:
        for line in f:
            name, cpu_ms, draw_calls = line.rstrip("\n").split("\t")
            if name == scene:
                frames.append((float(cpu_ms), int(draw_calls)))
    measured = frames[WARM_UP:WARM_UP + MEASURED]
    if len(measured) < MEASURED // 2:
        return None  # a scene that moves on by itself (a transition, a loading screen)
    cpu = [c for c, _ in measured]
    return {"frames": len(measured), "mean_ms": statistics.mean(cpu), "p95_ms": p95(cpu),
            "draw_calls": statistics.mean(d for _, d in measured)}


COUNT_FRAMES = """(() => { window.__benchFrames = 0;
  const tick = () => { window.__benchFrames++; requestAnimationFrame(tick); }; requestAnimationFrame(tick); })()"""


def page(web_dir, scene, log, seconds=10):
    """The scene in the page: the renderer's main-thread CPU per animation frame."""
    server = browser.Server(web_dir)
    chromium = browser.Chromium(540, 960, 1, log=log)
    try:
        game = browser.PageGame(chromium)
        game.start(server.url(scene=scene, seed=7, data_dir="busy-" + scene), timeout=120)
        game.wait_scene(scene, timeout=60)
        time.sleep(1)
        chromium.evaluate(COUNT_FRAMES)
        time.sleep(1)
        pids = workloads.renderers(chromium)
        gpu = workloads.gpu_process(chromium)
        f0 = chromium.evaluate("window.__benchFrames")
        c0 = sum(workloads.thread_cpu_ms(p) for p in pids)
        g0 = workloads.process_cpu_ms(gpu) if gpu else 0.0
        time.sleep(seconds)
        c1 = sum(workloads.thread_cpu_ms(p) for p in pids)
        g1 = workloads.process_cpu_ms(gpu) if gpu else 0.0
        f1 = chromium.evaluate("window.__benchFrames")
        still = game.scene()
    finally:
        chromium.close()
        server.stop()
    frames = f1 - f0
    return {"frames": frames, "mean_ms": (c1 - c0) / frames if frames else None,
            "gpu_process_ms": (g1 - g0) / frames if frames and gpu else None, "scene_after": still}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--web-dir", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--scenes", help="comma-separated scenes instead of the bot's five busiest")
    parser.add_argument("--cores", default="3-5", help="pin everything to these cores ('all': no pinning)")
    parser.add_argument("--json", help="write the figures to this file")
    args = parser.parse_args()
    workloads.pin(args.cores)
    exe = os.path.abspath(os.path.join(args.build, "garden"))
    work = tempfile.mkdtemp(prefix="garden-busiest-")
    load_before = os.getloadavg()
    headless = {}
    if args.scenes:
        scenes = args.scenes.split(",")
    else:
        scenes, headless = busiest(exe, work)
    rows = []
    for scene in scenes:
        if len(rows) == 5:
            break
        shown = window(exe, scene, work)
        if not shown:
            print("%s moves on by itself when started alone: passed over" % scene)
            continue
        rows.append({"scene": scene, "headless_played": headless.get(scene), "window": shown,
                     "page": page(args.web_dir, scene, os.path.join(work, "browser-log.txt"))})
        print(json.dumps(rows[-1]))
        sys.stdout.flush()
    load_after = os.getloadavg()
    print()
    print("pinned to cores %s; load average %.1f before, %.1f after (%d cores); the scenes as they start, 540 x 960"
          % (args.cores, load_before[0], load_after[0], os.cpu_count()))
    print("| scene | played headless, update only: mean ms | window (Xvfb): mean / p95 ms | draw calls per frame "
          "| page: main thread mean ms | page / window | page: GPU process ms |")
    print("|---|---|---|---|---|---|---|")
    for r in rows:
        w, p, h = r["window"], r["page"], r["headless_played"]
        print("| %s | %s | %.3f / %.3f | %.1f | %s | %s | %s |" % (
            r["scene"], "%.3f" % h["mean_ms"] if h else "–", w["mean_ms"], w["p95_ms"], w["draw_calls"],
            "%.3f" % p["mean_ms"] if p["mean_ms"] is not None else "–",
            "%.2f" % (p["mean_ms"] / w["mean_ms"]) if p["mean_ms"] and w["mean_ms"] else "–",
            "%.3f" % p["gpu_process_ms"] if p["gpu_process_ms"] is not None else "–"))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"rows": rows, "load": [load_before, load_after]}, f, indent=1)


if __name__ == "__main__":
    main()
