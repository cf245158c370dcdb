#!/usr/bin/env python3
"""The page build's figures, beside the desktop build's where they compare:

    bench/web/web_bench.py [--web-dir build/web] [--exe build/release/garden] [--out DIR] [--runs 3]

1. transfer size: every file of build/web as sent, and gzip-compressed as a
   compressing server would send it, by kind;
2. start: from navigation to the first frame that shows "Home" in headless
   Chromium (started at Home, and from the splash as a child starts it), on a
   first visit (a fresh profile, from the server) and a later one (from the
   service worker's copy); median of the runs;
3. CPU per frame: the bot plays stops 1-6 in the page and in the desktop build
   with the driver's `cpu` samples; the five busiest scenes of the desktop run,
   mean and p95 in each, and page / desktop;
4. screenshots: what the bot meets (Home, the map, each level and mini-game)
   in the page at 540 x 960 and at 1280 x 800, in DIR/shots-540x960 and
   DIR/shots-1280x800.

Prints a table and writes DIR/web-figures.json. Loopback only; nothing is
asserted.
"""

import argparse
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts", "bot"))

import browser  # noqa: E402

BOT = os.path.join(ROOT, "scripts", "bot", "garden_bot.py")

# Installed before the page's own scripts: resolves, in the page's clock (ms
# since navigation started), at the first animation frame whose drive answer
# names the scene asked for.
FIRST_FRAME_OF = """window.__benchSceneAt = (name) => new Promise((resolve) => {
  const tick = () => {
    if (typeof window.gardenDrive !== "function") return requestAnimationFrame(tick);
    Promise.resolve(window.gardenDrive('{"cmd":"scene"}')).then((answer) => {
      if (JSON.parse(answer).scene === name) resolve(performance.now());
      else requestAnimationFrame(tick);
    });
  };
  tick();
});"""


def transfer_size(web_dir):
    kinds = {}
    total = {"bytes": 0, "gzip_bytes": 0}
    for folder, _, names in os.walk(web_dir):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            kind = os.path.splitext(name)[1].lstrip(".") or name
            entry = kinds.setdefault(kind, {"files": 0, "bytes": 0, "gzip_bytes": 0})
            packed = len(gzip.compress(data, 9))
            entry["files"] += 1
            entry["bytes"] += len(data)
            entry["gzip_bytes"] += packed
            total["bytes"] += len(data)
            total["gzip_bytes"] += packed
    return {"total": total, "by_kind": dict(sorted(kinds.items(), key=lambda kv: -kv[1]["bytes"]))}


def time_to_scene(chromium, url, scene):
    """Milliseconds from navigation to the first frame showing `scene`."""
    chromium.open(url, timeout=120)
    return round(chromium.evaluate("window.__benchSceneAt(%s)" % json.dumps(scene), timeout=120), 1)


def start_times(web_dir, runs, log):
    figures = {}
    for start, query, scene in (("at Home", {"scene": "Home"}, "Home"), ("from the splash", {}, "Home")):
        first, later = [], []
        for _ in range(runs):
            server = browser.Server(web_dir)
            chromium = browser.Chromium(540, 960, 1, log=log)
            try:
                chromium.send("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME_OF)
                url = server.url(data_dir="bench", **query)
                first.append(time_to_scene(chromium, url, scene))
                chromium.evaluate("gardenPwa.ready", timeout=120)
                later.append(time_to_scene(chromium, url, scene))
            finally:
                chromium.close()
                server.stop()
        figures[start] = {"first_visit_ms": statistics.median(first), "later_visit_ms": statistics.median(later),
                          "first_runs": first, "later_runs": later}
    return figures


def bot(args, out_dir, cpu_file=None):
    started = time.monotonic()
    result = subprocess.run([sys.executable, BOT, "--stops", "1-6", "--out", out_dir]
                            + (["--cpu", cpu_file] if cpu_file else []) + args,
                            capture_output=True, text=True, timeout=3600)
    if result.returncode:
        sys.stderr.write(result.stdout + result.stderr)
        raise SystemExit("web_bench: the bot failed (%s)" % " ".join(args))
    return time.monotonic() - started


def cpu_figures(web_dir, exe, work):
    native_file, web_file = os.path.join(work, "cpu-native.json"), os.path.join(work, "cpu-web.json")
    bot(["--exe", exe, "--size", "1080x1920"], os.path.join(work, "bot-native"), native_file)
    bot(["--browser", "--web-dir", web_dir, "--size", "1080x1920", "--scale", "2"], os.path.join(work, "bot-web"),
        web_file)
    with open(native_file) as f:
        native = json.load(f)
    with open(web_file) as f:
        web = json.load(f)
    busiest = sorted((s for s in native if s in web), key=lambda s: -native[s]["mean_ms"])[:5]
    return [{"scene": s, "native": native[s], "web": web[s],
             "ratio_mean": round(web[s]["mean_ms"] / native[s]["mean_ms"], 2) if native[s]["mean_ms"] else None}
            for s in busiest]


def screenshots(web_dir, out):
    shots = {}
    for size, scale in (("540x960", 1), ("1280x800", 1)):
        work = tempfile.mkdtemp(prefix="garden-web-shots-")
        try:
            bot(["--browser", "--web-dir", web_dir, "--size", size, "--scale", str(scale)], os.path.join(work, "bot"))
            target = os.path.join(out, "shots-" + size)
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(os.path.join(work, "bot", "screenshots"), target)
            shots[size] = sorted(os.listdir(target))
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return shots


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--web-dir", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "garden"))
    parser.add_argument("--out", help="where the figures and screenshots go (default: a new temporary folder)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--skip", default="", help="comma-separated parts to leave out: start,cpu,shots")
    args = parser.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="garden-web-bench-")
    os.makedirs(out, exist_ok=True)
    skip = set(filter(None, args.skip.split(",")))
    log = os.path.join(out, "browser-log.txt")
    figures = {"transfer": transfer_size(args.web_dir)}
    t = figures["transfer"]["total"]
    print("transfer size: %.2f MB as files, %.2f MB gzip-compressed (goal <= 12 MB)"
          % (t["bytes"] / 1e6, t["gzip_bytes"] / 1e6))
    for kind, k in figures["transfer"]["by_kind"].items():
        print("  %-12s %3d files %9.2f MB %9.2f MB gzip" % (kind, k["files"], k["bytes"] / 1e6, k["gzip_bytes"] / 1e6))
    if "start" not in skip:
        figures["start"] = start_times(args.web_dir, args.runs, log)
        for start, s in figures["start"].items():
            print("navigation to Home's first frame, started %s: first visit %.0f ms, later visit %.0f ms "
                  "(median of %d)" % (start, s["first_visit_ms"], s["later_visit_ms"], args.runs))
    if "cpu" not in skip:
        work = tempfile.mkdtemp(prefix="garden-web-cpu-")
        try:
            figures["cpu"] = cpu_figures(args.web_dir, args.exe, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        print("CPU per frame while the bot plays stops 1-6 (ms; page / desktop of the means):")
        print("  %-22s %12s %12s %12s %12s %7s" % ("scene", "desktop mean", "desktop p95", "page mean", "page p95",
                                                   "ratio"))
        for row in figures["cpu"]:
            print("  %-22s %12.3f %12.3f %12.3f %12.3f %7s" % (row["scene"], row["native"]["mean_ms"],
                                                               row["native"]["p95_ms"], row["web"]["mean_ms"],
                                                               row["web"]["p95_ms"], row["ratio_mean"]))
    if "shots" not in skip:
        figures["screenshots"] = screenshots(args.web_dir, out)
        for size, names in figures["screenshots"].items():
            print("screenshots at %s: %s/shots-%s (%d)" % (size, out, size, len(names)))
    with open(os.path.join(out, "web-figures.json"), "w") as f:
        json.dump(figures, f, indent=1)
        f.write("\n")
    print("figures: %s" % os.path.join(out, "web-figures.json"))


if __name__ == "__main__":
    main()
