#!/usr/bin/env python3
"""Checks that no layer of the engine includes a higher one.

Reads the layer table (platform/layers.txt: each layer, the layers it builds
on, the files it holds) and every #include "platform/..." line of every file
under platform/. A file may include files of its own layer and of the layers
its layer builds on, directly or through others; anything else is reported
with the file, the line and what to do instead. The game's folders, above
every layer, may include any of them but the front ends (sdl/, web/), and never
SDL, SQLite or JSON headers; among themselves they keep their own order (core
below levels, minigames, pictures and extras, all below app), with the few
includes the design forces named by file. The scene layer's own files reach the
engine that runs them only through the scene host (SceneHost.h), never the
engine's access header, so that they run on a test host. Exits 1 on any such include (or a file no layer
holds), 0 when the layers hold.

    scripts/check-layers.py [--root DIR]   (DIR holds platform/; default: the project)
"""

import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"platform/([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp")
GAME_FOLDERS = ("core", "levels", "pictures", "minigames", "extras")
# The scene layer runs on a SceneHost; only the engine's face in it (the class
# itself and its settings) names the engine.
SCENE_LAYER = "scene"
ENGINE_FACE = ("EngineAccess.h", "EngineSetup.h")
GAME_FORBIDDEN = re.compile(r'^\s*#\s*include\s+[<"]((SDL2?/|sqlite3|nlohmann/|platform/sdl/|platform/web/)[^>"]*)[>"]')
GAME_INCLUDE = re.compile(r'^\s*#\s*include\s+"((core|levels|pictures|minigames|extras|app)/[^"]+)"')
# The game's own order, lowest first: a folder includes itself and the folders
# of lower rank. Folders of one rank are siblings and leave each other alone;
# so are the level kinds under levels/, which share only levels/shared/.
GAME_RANK = {"core": 0, "levels": 1, "minigames": 1, "pictures": 1, "extras": 1, "app": 2}
GAME_ORDER_TEXT = "core < levels, minigames, pictures, extras < app"
# The includes across that order that the design forces, by file, with why.
GAME_EXCEPTIONS = {
    ("core/StartMiniGame.cpp", "minigames"): "the mini-game start hands its values to the mini-games and falls back on the fruit slice's goal",
    ("levels/flowershop/OrderIconOnClick.cpp", "minigames"):
        "the level countdown's pause control is the mini-games' countdown component",
}


def read_table(path):
    """[(layer, [builds on], [holds])] in the table's order."""
    layers = []
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 3 or not parts[0]:
            sys.exit(f"{path}:{number}: expected 'layer | builds on | holds', got: {raw}")
        layers.append((parts[0], parts[1].split(), parts[2].split()))
    names = [name for name, _, _ in layers]
    for name, below, _ in layers:
        for b in below:
            if b not in names[: names.index(name)]:
                sys.exit(f"{path}: layer '{name}' builds on '{b}', which is not a layer listed above it")
    return layers


class Layers:
    def __init__(self, table):
        self.order = [name for name, _, _ in table]
        self.files, self.pairs, self.folders = {}, {}, {}
        self.rest = None
        for name, _, holds in table:
            for item in holds:
                if item == "*":
                    self.rest = name
                elif item.endswith("/"):
                    self.folders[item] = name
                elif "/" in item or item.endswith(SOURCE_SUFFIXES):
                    self.files[item] = name
                else:
                    self.pairs[item] = name
        below = {name: set(b) for name, b, _ in table}
        self.reach = {}
        for name in self.order:  # lowest first, so every lower closure is known
            closure = {name}
            for b in below[name]:
                closure |= self.reach[b]
            self.reach[name] = closure

    def of(self, rel):
        """The layer holding platform/<rel>, or None."""
        if rel in self.files:
            return self.files[rel]
        if "/" not in rel:
            stem = rel.rsplit(".", 1)[0]
            return self.pairs.get(stem, self.rest)
        folder = rel.split("/", 1)[0] + "/"
        return self.folders.get(folder)


def check(root):
    platform = root / "platform"
    layers = Layers(read_table(platform / "layers.txt"))
    problems = []
    for path in sorted(platform.rglob("*")):
        if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
            continue
        rel = path.relative_to(platform).as_posix()
        layer = layers.of(rel)
        if layer is None:
            problems.append(f"platform/{rel}: no layer holds it; add it (or its folder) to platform/layers.txt")
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if layer == SCENE_LAYER and target == "EngineAccess.h" and rel not in ENGINE_FACE:
                problems.append(
                    f"platform/{rel}:{number}: the scene layer includes platform/EngineAccess.h; reach the "
                    f"engine through the scene host (platform/SceneHost.h: gameObject().host(), "
                    f"scene.host()), so that the scene layer's tests run on a host that is no engine")
                continue
            other = layers.of(target)
            if other is None or other in layers.reach[layer]:
                continue  # an include of a file that is not there is the compiler's to report
            problems.append(
                f"platform/{rel}:{number}: layer '{layer}' includes platform/{target} of the higher layer "
                f"'{other}'; give the lower piece what it needs from above (a hook or an injected "
                f"interface) instead, or move the file to the layer it belongs to")
    problems += check_game(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) with the layer rule (platform/layers.txt; docs/architecture.md, \"Layers\")")
        return 1
    print(f"layers hold: {' < '.join(layers.order)}; the game's folders: {GAME_ORDER_TEXT}")
    return 0


def game_include_problem(rel, target):
    """Why the game file `rel` may not include `target` (both from the root), or None."""
    here, there = rel.split("/", 1)[0], target.split("/", 1)[0]
    if here == there:
        if here != "levels":
            return None
        own, other = rel.split("/")[1], target.split("/")[1]
        if other in (own, "shared") or (rel, f"levels/{other}") in GAME_EXCEPTIONS:
            return None
        if own == "shared":
            return (f"the shared level parts include no level kind's; give them a hook that {other} "
                    f"fills in instead")
        return (f"level parts include only their own kind's and levels/shared/; move what "
                f"{own} and {other} both use to levels/shared/")
    if GAME_RANK[there] < GAME_RANK[here] or (rel, there) in GAME_EXCEPTIONS:
        return None
    where = "above" if GAME_RANK[there] > GAME_RANK[here] else "beside"
    return (f"{there}/ is {where} {here}/ in the game's order ({GAME_ORDER_TEXT}); move what both "
            f"need down into core/, or pass it in")


def check_game(root):
    """What the game's folders include that only the engine may, or that breaks the game's order."""
    problems = []
    for folder in GAME_FOLDERS + ("app",):
        for path in sorted((root / folder).rglob("*")):
            if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
                continue
            rel = path.relative_to(root).as_posix()
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = GAME_FORBIDDEN.match(line)
                if m and folder != "app":
                    problems.append(f"{rel}:{number}: game code includes {m.group(1)}; reach it through the "
                                    f"engine's own headers under platform/ instead")
                m = GAME_INCLUDE.match(line)
                if m:
                    why = game_include_problem(rel, m.group(1))
                    if why:
                        problems.append(f"{rel}:{number}: includes {m.group(1)}: {why}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the folder holding platform/ (default: this project)")
    sys.exit(check(parser.parse_args().root))


if __name__ == "__main__":
    main()
