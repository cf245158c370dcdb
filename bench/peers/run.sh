#!/usr/bin/env bash
# The three engine workloads (update, sprites, physics) run side by side in one
# sitting: ours from the release build, LÖVE 11 and Godot 3 from Debian running
# the same workloads written in their own languages (bench/peers/love,
# bench/peers/godot). Installs the two peers with apt-get when missing, builds
# the release preset, runs every program several times interleaved (so a
# change of load on the machine falls on all three alike), and prints the
# medians with ours / theirs. Figures are reported, never asserted.
#
#   bench/peers/run.sh [runs]        (default 5 runs, at least 3; JOBS=3 for the build;
#                                     BUILD=dir measures that release tree instead)
#
# Every run is pinned to the same few cores (CORES=12-14 by default, given to
# taskset), and the machine's 1-minute load is noted before each run and
# printed beside the figures: other work on the machine moves absolute
# figures, so compare the ratios of one sitting.
#
# Every JSON line and each program's stderr are kept in a temporary folder
# whose path is printed at the end; the peers' own files (LÖVE's save folder,
# Godot's user folder) go there too.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${1:-5}"
((runs >= 3)) || runs=3  # a median needs at least three
jobs="${JOBS:-3}"
cores="${CORES:-12-14}"
screen=(-s "-screen 0 1024x768x24")

log() { printf '%s\n' "$*" >&2; }

install_peers() {
    local missing=() p sudo=()
    for p in love godot3 xvfb; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    [[ "$(id -u)" -ne 0 ]] && sudo=(sudo)
    log "installing ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# BUILD names another release tree to measure (an older commit's, for a
# before and after); it is used as it is, not built.
build="${BUILD:-build/release}"
build_ours() {
    [[ -n "${BUILD:-}" ]] && return 0
    [[ -f build/release/build.ninja ]] || cmake --preset release >&2
    cmake --build --preset release -j "$jobs" >&2
}

install_peers
build_ours

work="$(mktemp -d -t garden-peers.XXXXXX)"
results="$work/results.jsonl"
mkdir -p "$work"/{data,config,cache,runtime}
chmod 700 "$work/runtime"
cp -r bench/peers/godot "$work/godot"  # Godot may write beside its project
peer_env=(env HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
          XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" LANG=en_US.UTF-8)
godot=(godot3 --path "$work/godot" --audio-driver Dummy)

# Our physics workload is any bench/w3_* program printing a "physics" line.
ours_physics() {
    local exe found=0
    for exe in "$build"/bench/w3_*; do
        [[ -x "$exe" && -f "$exe" ]] || continue
        taskset -c "$cores" timeout 300 "$exe" | grep '"workload":"physics"' && found=1
    done
    ((found)) || echo '{"engine":"garden","workload":"physics","not_built":true}'
}

# Runs a command (a shell function as it is, a program with a time limit),
# pinned to the sitting's cores.
limited() {
    if declare -F "$1" >/dev/null; then "$@"; else taskset -c "$cores" timeout 300 "$@"; fi
}

# One program's run: its JSON lines go to the results, its noise to a log.
measure() {
    local label="$1"
    shift
    local out load
    load="$(cut -d' ' -f1 /proc/loadavg)"
    if out="$(limited "$@" 2>>"$work/$label.log")" && grep -q '^{' <<<"$out"; then
        grep '^{' <<<"$out" | sed "s/^{/{\"run\":$run,\"load\":$load,/" >>"$results"
    else
        log "$label: run $run failed (see $work/$label.log)"
        echo "{\"run\":$run,\"engine\":\"${label%%-*}\",\"workload\":\"${label#*-}\",\"failed\":true}" >>"$results"
    fi
}

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(date -u '+%F %T UTC')"
echo "pinned to cores $cores (taskset); uptime before: $(uptime)"
for ((run = 1; run <= runs; ++run)); do
    log "run $run of $runs"
    measure garden-update "$build"/bench/update_bench
    measure love-update "${peer_env[@]}" love bench/peers/love update
    measure garden-update1k "$build"/bench/update_bench 1000
    measure love-update1k "${peer_env[@]}" love bench/peers/love update 1000
    measure garden-update100k "$build"/bench/update_bench 100000
    measure love-update100k "${peer_env[@]}" love bench/peers/love update 100000
    measure love-updatecomponents "${peer_env[@]}" love bench/peers/love update-components
    measure godot-update "${peer_env[@]}" xvfb-run -a "${screen[@]}" "${godot[@]}" -s res://run.gd update
    measure garden-sprites xvfb-run -a "${screen[@]}" "$build"/bench/sprites_bench
    measure love-sprites "${peer_env[@]}" xvfb-run -a "${screen[@]}" love bench/peers/love sprites
    measure godot-sprites "${peer_env[@]}" xvfb-run -a "${screen[@]}" "${godot[@]}" -s res://run.gd sprites
    measure garden-physics ours_physics
    measure love-physics "${peer_env[@]}" love bench/peers/love physics
    measure godot-physics "${peer_env[@]}" xvfb-run -a "${screen[@]}" "${godot[@]}" --fixed-fps 60 -s res://run.gd physics
done
echo "uptime after:  $(uptime)"

python3 - "$results" "$runs" <<'EOF'
import json, statistics, sys

path, runs = sys.argv[1], int(sys.argv[2])
lines = [json.loads(l) for l in open(path)]
engines = ["garden", "love", "godot"]
names = {"garden": "ours", "love": "LÖVE 11", "godot": "Godot 3"}

# The floor of a workload: our update program's flat array, Box2D alone.
floors = {"update": "floor", "physics": "box2d"}

def values(engine, workload, figure, objects=10000):
    out = []
    for l in lines:
        if l.get("engine") != engine or l.get("workload") != workload:
            continue
        if workload == "update" and l.get("objects", 10000) != objects:
            continue
        if figure(l) is not None:
            out.append(figure(l))
    return out

def field(name):
    return lambda l: l.get(name)

def total(*names):
    return lambda l: sum(l[n] for n in names) if all(n in l for n in names) else None

def status(engine, workload):
    mine = [l for l in lines if l.get("engine") == engine and l.get("workload") == workload]
    if any(l.get("not_built") for l in mine):
        return "not built"
    if any(l.get("failed") for l in mine):
        return "failed"
    return "–"

def per_object(objects):
    return lambda l: l["update_mean_ms"] * 1e6 / objects if "update_mean_ms" in l else None

rows = {
    "update": [("frame, mean ms", field("mean_ms")), ("frame, p95 ms", field("p95_ms")),
               ("update pass, mean ms", field("update_mean_ms")), ("main-thread CPU per frame, ms", field("main_cpu_ms")),
               ("update pass, ns per object at 1k", (per_object(1000), 1000)),
               ("update pass, ns per object at 10k", (per_object(10000), 10000)),
               ("update pass, ns per object at 100k", (per_object(100000), 100000))],
    "sprites": [("frame, mean ms", field("mean_ms")), ("frame, p95 ms", field("p95_ms")),
                ("update, mean ms", field("update_mean_ms")), ("draw submission, mean ms", field("draw_mean_ms")),
                ("update + draw submission, ms", total("update_mean_ms", "draw_mean_ms")),
                ("present, mean ms", field("present_mean_ms")),
                ("draw + present, mean ms", lambda l: l.get("draw_and_present_mean_ms", total("draw_mean_ms", "present_mean_ms")(l))),
                ("main-thread CPU per frame, ms", field("main_cpu_ms"))],
    "physics": [("one step, mean ms", field("step_mean_ms")), ("frame, mean ms", field("mean_ms")),
                ("frame, p95 ms", field("p95_ms")), ("main-thread CPU per step, ms", field("main_cpu_ms")),
                ("escaped (most of any run)", field("escaped"))],
}

def cell(v, escaped):
    if not v:
        return None
    if escaped:
        return max(v), str(max(v))
    m = statistics.median(v)
    return m, f"{m:.4g} [{min(v):.3g}–{max(v):.3g}]"

header = ["workload", "figure"] + [names[e] for e in engines] + ["floor", "ours/LÖVE", "ours/Godot", "ours/floor", "load"]
table = []
for workload, figures in rows.items():
    loads = [l["load"] for l in lines if l.get("workload") == workload and "load" in l]
    load = f"{statistics.median(loads):.3g} [{min(loads):.3g}–{max(loads):.3g}]" if loads else "–"
    for label, figure in figures:
        figure, objects = figure if isinstance(figure, tuple) else (figure, 10000)
        escaped = label.startswith("escaped")
        cells = {e: cell(values(e, workload, figure, objects), escaped) for e in engines}
        floor = cell(values(floors[workload], workload, figure, objects), escaped) if workload in floors else None
        row = [workload, label] + [cells[e][1] if cells[e] else status(e, workload) for e in engines]
        row.append(floor[1] if floor else "–")
        for theirs in (cells["love"], cells["godot"], floor):
            ours = cells["garden"]
            row.append(f"{ours[0] / theirs[0]:.2f}" if ours and theirs and not escaped and theirs[0] > 0 else "–")
        row.append(load)
        table.append(row)

widths = [max(len(r[i]) for r in [header] + table) for i in range(len(header))]
def show(r):
    print(" | ".join(c.ljust(w) for c, w in zip(r, widths)))
for l in lines:
    if "frames" in l and l["frames"] != 600:
        print(f"warning: run {l['run']} of {l['engine']} {l['workload']} measured {l['frames']} frames, not 600")
    if l.get("uneven_iterations"):
        print(f"warning: run {l['run']} of {l['engine']} {l['workload']}: {l['uneven_iterations']} iterations without exactly one step")
print(f"median of {runs} runs [min–max]; ratio = ours ÷ theirs on the medians (below 1: ours is faster); "
      "load = the 1-minute load average before each run of the workload")
show(header)
print("-+-".join("-" * w for w in widths))
for r in table:
    show(r)

print()
for l in lines:
    if l.get("engine") in ("garden", "love", "godot") and "renderer" in l and l.get("run") == 1:
        print(f"{names[l['engine']]} sprites renderer: {l['renderer']}")
for l in lines:
    if l.get("run") == 1 and "version" in l and l.get("workload") == "update" and l.get("objects", 10000) == 10000:
        print(f"{names[l['engine']]}: {l['version']}")
heavy = values("love", "update-components", field("update_mean_ms"))
if heavy:
    print(f"LÖVE 11, the heavier variant (an entity table with a transform and a component list), "
          f"update pass: median {statistics.median(heavy):.4g} ms")
others = sorted({(l["engine"], l["workload"]) for l in lines
                 if l.get("engine") not in engines and l.get("engine") not in floors.values()})
for engine, workload in others:
    v = values(engine, workload, field("step_mean_ms")) or values(engine, workload, field("mean_ms"))
    if v:
        print(f"also printed by our {workload} program: {engine}, median {statistics.median(v):.4g} ms per step")
EOF
echo "every JSON line: $results"
