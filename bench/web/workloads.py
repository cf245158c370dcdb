#!/usr/bin/env python3
"""The three workloads (W1 update, W2 sprites, W3 physics) in the page, beside
the same programs run natively in the same sitting:

    bench/web/workloads.py [--native build/release] [--runs 3] [--cores 0-2] [--profile DIR] [--no-build]

The pages are the native benchmarks' own sources built with emscripten in a
tree of their own (build/web-bench, GARDEN_WEB_BENCH=ON, after
scripts/build-web.sh has made the web libraries), so the game's web build never
builds them. Each runs in Debian's headless Chromium on 127.0.0.1 (served
cross-origin isolated, so performance.now() counts in 5 us steps, not 100 us)
and prints the same JSON lines as natively, with "where":"page" added.

Definitions as natively: 60 warm-up and 600 measured frames (W3: 600 steps),
mean and nearest-rank p95. In the page the main thread's time is
performance.now() around the loop, which never yields: it holds the
WebAssembly, emscripten's GL glue and WebGL's command encoding, and also any
wait on the GPU process (W2) and time the machine gave other processes. W2's
frames are drawn into the WebGL canvas but, as the loop never returns to the
browser, never shown; the GPU process's own CPU over the run is given beside
(`gpu_process_cpu_ms` per measured frame, the page's start included).

`--shown` also runs W2 once as a page must draw to be seen: the same program
built with asyncify, so that SDL's present yields to the browser, which then
composites each frame; its frame times are the page's real pace, and its
main-thread CPU is read from outside (the renderer's main thread in
/proc/<pid>/task/<pid>/schedstat over the run, per measured frame).

Native and page runs are interleaved, `--runs` times, and every process (the
browser too) is pinned to `--cores`; the medians are printed as a table with
page / native and the machine's load. `--profile DIR` also records W2 in the
page with the DevTools CPU profiler (main thread, 100 us samples) and prints
where its time goes, overall and within the measured loop by the frame's
phase; the profile is kept as DIR/sprites_page.cpuprofile (opens
in Chromium's DevTools).

Loopback only; nothing is asserted.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts", "bot"))

import browser  # noqa: E402

WORKLOADS = ("update_bench", "sprites_bench", "w3_physics")
SHOWN = "sprites_bench_shown"  # W2 yielding to the browser after each present
BENCH_TREE = os.path.join(ROOT, "build", "web-bench")


# ---------------------------------------------------------------- building

def web_prefix():
    """The web libraries scripts/build-web.sh made (its cache), newest first."""
    if os.environ.get("GARDEN_WEB_PREFIX"):
        return os.environ["GARDEN_WEB_PREFIX"]
    cache = os.environ.get("GARDEN_WEB_CACHE", os.path.expanduser("~/.cache/garden-web"))
    found = [os.path.join(cache, k, "prefix") for k in os.listdir(cache) if os.path.isfile(
        os.path.join(cache, k, "prefix", "lib", "libSDL2.a"))] if os.path.isdir(cache) else []
    if not found:
        sys.exit("workloads: no web libraries; run scripts/build-web.sh once first")
    return max(found, key=os.path.getmtime)


def build(jobs):
    env = dict(os.environ, GARDEN_WEB_PREFIX=web_prefix(),
               NODE_PATH="/usr/share/nodejs" + (":" + os.environ["NODE_PATH"] if os.environ.get("NODE_PATH") else ""))
    subprocess.run(["cmake", "--preset", "web", "-B", BENCH_TREE, "-DGARDEN_WEB_BENCH=ON",
                    "-DGARDEN_WEB_OUT=" + os.path.join(BENCH_TREE, "game")], cwd=ROOT, env=env, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BENCH_TREE, "-j", str(jobs), "--target"] + list(WORKLOADS) + [SHOWN], cwd=ROOT,
                   env=env, check=True, stdout=subprocess.DEVNULL)


# ---------------------------------------------------------------- the page

class _IsolatedHandler(browser._Handler):
    """The pages cross-origin isolated: the page's clock is then finer."""

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()




def descendants(pid):
    """The process ids under pid (the browser's own processes)."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        for c in children.get(p, []):
            found.append(c)
            todo.append(c)
    return found


def process_cpu_ms(pid):
    """CPU milliseconds a process has used so far, all its threads."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) * 1000.0 / os.sysconf("SC_CLK_TCK")


def gpu_process(chromium):
    for p in descendants(chromium.proc.pid):
        try:
            with open("/proc/%d/cmdline" % p, "rb") as f:
                if b"--type=gpu-process" in f.read():
                    return p
        except OSError:
            pass
    return None


# Main has returned and printed its figures (a program built with asyncify
# returns from main at its first yield, long before it ends).
FINISHED = 'window.benchDone && window.benchLines.some((l) => l.startsWith("{"))'


def run_page(chromium, server, name, profile_to=None):
    """One workload in a fresh page; its JSON lines, "where":"page" added."""
    chromium.open(server.url("index.html"), timeout=120)
    isolated = chromium.evaluate("self.crossOriginIsolated === true")
    gpu = gpu_process(chromium)
    gpu_before = process_cpu_ms(gpu) if gpu else 0.0
    pages = renderers(chromium)
    main_before = sum(thread_cpu_ms(p) for p in pages)
    if profile_to:
        chromium.send("Profiler.enable")
        chromium.send("Profiler.setSamplingInterval", interval=100)
        chromium.send("Profiler.start")
    if not chromium.evaluate("startRun(%s)" % json.dumps(name)):
        raise browser.BrowserError("the page refused workload %s" % name)
    browser.wait_until("workload %s in the page" % name, lambda: chromium.evaluate(FINISHED, timeout=300),
                       600, poll=0.5)
    if profile_to:
        profile = chromium.send("Profiler.stop", timeout=120)["profile"]
        chromium.send("Profiler.disable")
        with open(profile_to, "w") as f:
            json.dump(profile, f)
    gpu_ms = (process_cpu_ms(gpu) - gpu_before) if gpu else None
    main_ms = sum(thread_cpu_ms(p) for p in pages) - main_before
    lines = chromium.evaluate("window.benchLines")
    results = []
    for line in lines:
        if line.startswith("{"):
            r = json.loads(line)
            r["where"] = "page"
            r["clock_isolated"] = isolated
            if r["workload"] == "sprites" and gpu_ms is not None:
                r["gpu_process_cpu_ms"] = round(gpu_ms / r["frames"], 4)
            if r["workload"] == "sprites":
                # The renderer's main thread over the whole run (its start and
                # 60 warm-up frames too), per measured frame: the page's own
                # clock would count the waits between shown frames.
                r["renderer_main_cpu_ms"] = round(main_ms / r["frames"], 4)
            if name == SHOWN:
                r["workload"] = "sprites_shown"
            results.append(r)
        elif line.startswith("stderr:"):
            sys.stderr.write("%s (page): %s\n" % (name, line))
    if not results:
        raise browser.BrowserError("workload %s printed nothing in the page: %s" % (name, lines))
    return results


def thread_cpu_ms(pid):
    """CPU milliseconds of a process's main thread (/proc/<pid>/task/<pid>/schedstat)."""
    try:
        with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
            return int(f.read().split()[0]) / 1e6
    except OSError:
        return 0.0


def renderers(chromium):
    """The browser's page processes."""
    found = []
    for pid in descendants(chromium.proc.pid):
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                if b"--type=renderer" in f.read():
                    found.append(pid)
        except OSError:
            pass
    return found


def run_native(native, name):
    exe = os.path.join(native, "bench", name)
    cmd = [exe]
    if name == "sprites_bench" and not os.environ.get("DISPLAY"):
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24"] + cmd
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=600, check=True).stdout
    results = []
    for line in out.splitlines():
        if line.startswith("{"):
            r = json.loads(line)
            r["where"] = "native"
            results.append(r)
    return results


# ---------------------------------------------------------------- the profile

def profile_summary(path, top=14):
    """Self time of a CPU profile by function, and by who owns the code."""
    with open(path) as f:
        profile = json.load(f)
    nodes = {n["id"]: n for n in profile["nodes"]}
    parent = {c: n["id"] for n in profile["nodes"] for c in n.get("children", [])}

    def closing(node_id):
        # The window's close resizes the canvas, which waits until the GPU
        # process has drawn every frame the loop queued.
        while node_id in parent:
            node_id = parent[node_id]
            if nodes[node_id]["callFrame"]["functionName"] == "Emscripten_DestroyWindow":
                return True
        return False
    self_us = {}
    for sample, delta in zip(profile["samples"], profile["timeDeltas"][1:] + [0]):
        self_us[sample] = self_us.get(sample, 0) + delta
    by_function, by_owner = {}, {}
    total = 0
    for node_id, us in self_us.items():
        name = nodes[node_id]["callFrame"]["functionName"] or "(anonymous)"
        if closing(node_id):
            owner = "waiting for the GPU process to draw the queued frames (at the window's close)"
        elif name in ("(idle)", "(program)", "(garbage collector)"):
            owner = name
        elif name.startswith(("GLES2_", "SDL_", "GL_", "SDL2")) or "GLES2" in name:
            owner = "SDL (renderer, GLES2 back end)"
        elif name.startswith(("_gl", "_emscripten_gl", "gl", "_emscripten_webgl")) or name in (
                "drawArrays", "drawElements", "bufferData", "bufferSubData", "vertexAttribPointer", "uniform4f",
                "uniformMatrix4fv", "bindTexture", "useProgram", "enableVertexAttribArray", "bindBuffer"):
            owner = "WebGL and emscripten's GL glue"
        elif "garden" in name or name.startswith(("Engine", "Scene", "Draw")):
            owner = "the engine (ours)"
        elif name.startswith(("b2", "_ZN2b2")):
            owner = "Box2D"
        elif name.startswith(("std::", "operator new", "operator delete", "malloc", "free", "dlmalloc", "dlfree",
                              "memcpy", "memset", "memmove")):
            owner = "C and C++ library"
        else:
            owner = "other"
        by_function[name] = by_function.get(name, 0) + us
        by_owner[owner] = by_owner.get(owner, 0) + us
        total += us
    busy = total - by_owner.get("(idle)", 0)

    # The measured loop alone (neither the window's making nor its close), by
    # the frame's phase that called the code.
    phases = (("garden::Engine::Frame", "engine frame (update)"), ("garden::BuildDrawList", "draw list (ours)"),
              ("garden::SdlRenderer::Submit", "submission: quads into SDL's queue"),
              ("garden::SdlRenderer::Flush", "flush: SDL's GLES2 back end into WebGL"),
              ("garden::SdlRenderer::Flip", "present"))
    by_phase, loop = {}, 0
    for node_id, us in self_us.items():
        callers = [nodes[node_id]["callFrame"]["functionName"]]
        i = node_id
        while i in parent:
            i = parent[i]
            callers.append(nodes[i]["callFrame"]["functionName"])
        if "main" not in callers or any(c.startswith(("Emscripten_CreateWindow", "Emscripten_DestroyWindow",
                                                      "SDL_CreateRenderer")) for c in callers):
            continue
        phase = next((label for c in callers for prefix, label in phases if c.startswith(prefix)), "the rest")
        by_phase[phase] = by_phase.get(phase, 0) + us
        loop += us
    return {
        "loop_ms": loop / 1000.0,
        "by_phase": {k: round(100.0 * v / loop, 1) for k, v in sorted(by_phase.items(), key=lambda kv: -kv[1])}
        if loop else {},
        "total_ms": total / 1000.0,
        "busy_ms": busy / 1000.0,
        "by_owner": {k: round(100.0 * v / busy, 1) for k, v in sorted(by_owner.items(), key=lambda kv: -kv[1])
                     if k != "(idle)"},
        "top_functions": [(k, round(100.0 * v / busy, 1)) for k, v in
                          sorted(by_function.items(), key=lambda kv: -kv[1]) if k != "(idle)"][:top],
    }


# ---------------------------------------------------------------- the table

ROWS = [
    # (label, workload, engine, field)
    ("W1 10,000 objects: main CPU per frame, ms", "update", "garden", "main_cpu_ms"),
    ("W1 frame p95, ms", "update", "garden", "p95_ms"),
    ("W1 floor (flat array): main CPU per frame, ms", "update", "floor", "main_cpu_ms"),
    ("W2 2,000 sprites: main CPU per frame, ms", "sprites", "garden", "main_cpu_ms"),
    ("W2 frame p95, ms", "sprites", "garden", "p95_ms"),
    ("W2 update + draw submission, ms", "sprites", "garden", "update_plus_draw_ms"),
    ("W2 flush (SDL's queue into GL), ms", "sprites", "garden", "flush_mean_ms"),
    ("W2 draw calls per frame", "sprites", "garden", "draw_calls"),
    ("W3 300 bodies: step, ms", "physics", "garden", "step_mean_ms"),
    ("W3 main CPU per frame, ms", "physics", "garden", "main_cpu_ms"),
    ("W3 raw Box2D: step, ms", "physics", "box2d", "step_mean_ms"),
    ("W3 ours / raw Box2D (steps)", "physics", "ratio", "step_ratio"),
]


def derived(results):
    """Adds the figures the table shows that the lines hold in parts."""
    by = {(r["workload"], r["engine"]): r for r in results}
    s = by.get(("sprites", "garden"))
    if s:
        s["update_plus_draw_ms"] = s["update_mean_ms"] + s["draw_mean_ms"]
    g, b = by.get(("physics", "garden")), by.get(("physics", "box2d"))
    if g and b and b["step_mean_ms"]:
        results.append({"workload": "physics", "engine": "ratio", "where": g["where"],
                        "step_ratio": g["step_mean_ms"] / b["step_mean_ms"]})
    return results


def medians(runs, where):
    values = {}
    for results in runs:
        for r in results:
            if r["where"] != where:
                continue
            for key, v in r.items():
                if isinstance(v, (int, float)) and not isinstance(v, bool):
                    values.setdefault((r["workload"], r["engine"], key), []).append(v)
    return {k: statistics.median(v) for k, v in values.items()}


def pin(cores_text):
    """Pins this process to the cores named ("0-2", "3,5", or "all" for none);
    the browser and the native runs started later inherit it."""
    if cores_text == "all":
        return
    cores = set()
    for part in cores_text.split(","):
        lo, _, hi = part.partition("-")
        cores.update(range(int(lo), int(hi or lo) + 1))
    os.sched_setaffinity(0, cores)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--native", default=os.path.join(ROOT, "build", "release"),
                        help="a native build with bench/ (release); 'none' runs the page only")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cores", default="0-2", help="pin everything to these cores ('all': no pinning)")
    parser.add_argument("--profile", help="also profile W2 in the page; the profile goes into this folder")
    parser.add_argument("--shown", action="store_true",
                        help="also run W2 once with each frame shown (the page's real frame rate)")
    parser.add_argument("--no-build", action="store_true", help="use the pages build/web-bench has")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("GARDEN_JOBS", "5")))
    parser.add_argument("--json", help="write every line and the medians to this file")
    args = parser.parse_args()

    pin(args.cores)
    if not args.no_build:
        build(args.jobs)
    pages = os.path.join(BENCH_TREE, "pages")
    if not os.path.isfile(os.path.join(pages, "index.html")):
        sys.exit("workloads: no pages in %s (run without --no-build)" % pages)
    native = None if args.native == "none" else args.native

    load_before = os.getloadavg()
    work = tempfile.mkdtemp(prefix="garden-workloads-")
    server = browser.Server(pages, _IsolatedHandler)
    chromium = browser.Chromium(800, 600, 1, log=os.path.join(work, "browser-log.txt"))
    runs = []
    try:
        for run in range(args.runs):
            results = []
            for name in WORKLOADS:
                if native:
                    results += run_native(native, name)
                results += run_page(chromium, server, name)
            runs.append(derived([r for r in results if r["where"] == "native"])
                        + derived([r for r in results if r["where"] == "page"]))
            for r in runs[-1]:
                print(json.dumps(r))
            sys.stdout.flush()
        shown = None
        if args.shown:
            shown = next(r for r in run_page(chromium, server, SHOWN) if r["workload"] == "sprites_shown")
            print(json.dumps(shown))
        summary = None
        if args.profile:
            os.makedirs(args.profile, exist_ok=True)
            path = os.path.join(args.profile, "sprites_page.cpuprofile")
            run_page(chromium, server, "sprites_bench", profile_to=path)
            summary = profile_summary(path)
    finally:
        chromium.close()
        server.stop()
    load_after = os.getloadavg()

    nat, page = medians(runs, "native"), medians(runs, "page")
    renderer = next((r.get("renderer") for results in runs for r in results
                     if r["workload"] == "sprites" and r["where"] == "page"), "?")
    print()
    print("medians of %d interleaved runs, pinned to cores %s; load average %.1f before, %.1f after (%d cores)"
          % (args.runs, args.cores, load_before[0], load_after[0], os.cpu_count()))
    print("page: headless Chromium, main thread = performance.now() around the loop; W2 through %s" % renderer)
    print()
    print("| figure | native | page | page / native |")
    print("|---|---|---|---|")
    for label, workload, engine, field in ROWS:
        n, p = nat.get((workload, engine, field)), page.get((workload, engine, field))
        cell = lambda v: "%.3f" % v if v is not None else "–"  # noqa: E731
        ratio = "%.2f" % (p / n) if n and p is not None and engine != "ratio" and field != "draw_calls" else "–"
        print("| %s | %s | %s | %s |" % (label, cell(n), cell(p), ratio))
    gpu = page.get(("sprites", "garden", "gpu_process_cpu_ms"))
    if gpu is not None:
        print("| W2 the browser's GPU process: CPU per frame, ms | – | %.3f | – |" % gpu)
    if shown:
        print()
        print("W2 with each frame shown (one run; SDL's present yields to the browser): frame %.2f ms mean, %.2f ms p95 "
              "(%.0f frames a second); the renderer's main thread %.3f ms of CPU per frame, the GPU process %.3f ms"
              % (shown["mean_ms"], shown["p95_ms"], 1000.0 / shown["mean_ms"], shown["renderer_main_cpu_ms"],
                 shown.get("gpu_process_cpu_ms", float("nan"))))
    if summary:
        print()
        print("W2 in the page, CPU profile of the main thread (%.0f ms busy of %.0f ms): share of busy time by owner"
              % (summary["busy_ms"], summary["total_ms"]))
        for owner, share in summary["by_owner"].items():
            print("  %5.1f %%  %s" % (share, owner))
        print("  the measured loop alone (%.0f ms), by the frame's phase:" % summary["loop_ms"])
        for phase, share in summary["by_phase"].items():
            print("  %5.1f %%  %s" % (share, phase))
        print("  busiest functions (self time):")
        for name, share in summary["top_functions"]:
            print("  %5.1f %%  %s" % (share, name))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"runs": runs, "shown": shown, "profile": summary, "load": [load_before, load_after]}, f, indent=1)


if __name__ == "__main__":
    main()
