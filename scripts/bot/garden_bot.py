#!/usr/bin/env python3
"""A player bot: plays the game from a fresh store through `garden --headless --drive`,
with pointer events and the back key only, reading the screen from the object tree
(what is shown, where, with which picture and text), never from private state.

    scripts/bot/garden_bot.py --exe build/release/garden --stops 1-4 --out /tmp/bot

It writes a screenshot per scene it meets and one line per stop played:
    stop 1 CleaningGarden1: 41.3 s game time, 2478 frames, 3.9 s real time
and exits non-zero when a stop cannot be played to its end.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

FRAME = 1.0 / 60.0


class BotError(RuntimeError):
    pass


class Game:
    """One running game, driven line by line."""

    def __init__(self, exe, data_dir, seed=7, clock="2026-03-10T10:00:00", size="1080x1920", extra=()):
        self.data_dir = data_dir
        args = [exe, "--headless", "--drive", "--data-dir", data_dir, "--seed", str(seed), "--clock", clock,
                "--size", size] + list(extra)
        self.log_file = open(os.path.join(data_dir, "game-stderr.txt"), "w")
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log_file,
                                     text=True, bufsize=1)
        self.width, self.height = (int(v) for v in size.split("x"))
        self.frames = 1
        self._tree = None
        self.shots = set()

    def cmd(self, **command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise BotError("the game stopped answering (exit %s)" % self.proc.poll())
        answer = json.loads(line)
        if not answer.get("ok"):
            raise BotError("%s: %s" % (command, answer.get("error")))
        if "frame" in answer:
            self.frames = answer["frame"]
        self._tree = None
        return answer

    def close(self):
        if self.proc.poll() is None:
            try:
                self.cmd(cmd="quit")
            except BotError:
                pass
            self.proc.stdin.close()
            self.proc.wait(timeout=30)
        self.log_file.close()

    # --- time ---
    def step(self, frames=1):
        self.cmd(cmd="step", frames=int(frames))

    def wait(self, seconds):
        self.step(max(1, round(seconds / FRAME)))

    def game_seconds(self):
        return self.frames * FRAME

    # --- the screen as a player sees it ---
    def tree(self):
        if self._tree is None:
            self._tree = {o["path"]: o for o in self.cmd(cmd="tree")["objects"]}
        return self._tree

    def scene(self):
        return self.cmd(cmd="scene")["scene"]

    def on_screen(self, path):
        """Shown, drawn and at least partly inside the screen."""
        o = self.tree().get(path)
        if not o or not o["active"] or "screen" not in o:
            return False
        r = o["screen"]
        return (r["w"] >= 8 and r["h"] >= 8 and r["x"] < self.width and r["y"] < self.height
                and r["x"] + r["w"] > 0 and r["y"] + r["h"] > 0)

    def centre(self, path):
        r = self.tree()[path]["screen"]
        return {"x": r["x"] + r["w"] / 2, "y": r["y"] + r["h"] / 2}

    def children(self, path):
        prefix = path + "/"
        return [p for p in self.tree() if p.startswith(prefix) and "/" not in p[len(prefix):]]

    def shown_children(self, path):
        return [p for p in self.children(path) if self.on_screen(p)]

    def text(self, path):
        return self.tree().get(path, {}).get("text")

    def picture(self, path):
        return self.tree().get(path, {}).get("picture")

    def find_shown(self, predicate):
        return [p for p, o in self.tree().items() if predicate(p, o) and self.on_screen(p)]

    # --- the finger ---
    def click(self, path):
        if not self.on_screen(path):
            raise BotError("%s is not on screen" % path)
        self.cmd(cmd="click", path=path)

    def drag(self, source, target, frames=12):
        self.cmd(cmd="drag", **{"from": source, "to": target, "frames": frames})

    def back(self):
        self.cmd(cmd="back")

    def wait_for(self, what, condition, seconds=10.0, poll=0.25):
        for _ in range(int(seconds / poll) + 1):
            if condition():
                return
            self.wait(poll)
        raise BotError("waited %.0f s for %s" % (seconds, what))

    def screenshot(self, name):
        if name not in self.shots:
            self.shots.add(name)
            self.cmd(cmd="screenshot", file=name + ".png")


# ---------------------------------------------------------------- home and map

MAP_STOPS = "Canvas/MapMenu/AnimationHolder/Body/Scroll View/Viewport/Map/Levels/"


def stop_path(n):
    return MAP_STOPS + "Level%d" % n


def close_any_popup(game):
    """A pop-up that covers the screen gets its close or collect control pressed."""
    for name in ("ButtonCollect", "ButtonClose", "ButtonNo"):
        hits = game.find_shown(lambda p, o: p.startswith("Canvas/PopUps/") and o["name"] == name)
        if hits:
            game.click(hits[0])
            game.wait(1.0)
            return True
    return False


def open_map(game):
    game.wait_for("the Home screen", lambda: game.scene() == "Home", seconds=20)
    game.wait(2.0)
    game.screenshot("Home")
    play = "Canvas/Home/AnimationHolder/Body/ButtonPlay"
    for _ in range(4):
        if game.on_screen(play):
            break
        close_any_popup(game)
        game.wait(1.0)
    game.click(play)
    game.wait_for("the map", lambda: game.scene() == "Map", seconds=10)
    game.wait(1.0)
    game.screenshot("Map")


def scroll_map_to(game, n):
    """The map is taller than the screen: the finger scrolls it until the stop is clear of the bars."""
    for _ in range(10):
        path = stop_path(n)
        if path not in game.tree():
            raise BotError("the map has no stop %d" % n)
        r = game.tree()[path]["screen"]
        top, bottom = r["y"], r["y"] + r["h"]
        if top >= game.height * 0.12 and bottom <= game.height * 0.97:  # clear of the top bar, whole on screen
            return
        dy = game.height * 0.3 if top < game.height * 0.12 else -game.height * 0.3
        x = game.width * 0.1
        game.drag({"x": x, "y": game.height / 2 - dy / 2}, {"x": x, "y": game.height / 2 + dy / 2}, 10)
        game.wait(0.6)
    raise BotError("could not scroll stop %d into view" % n)


def enter_stop(game, n):
    """Taps stop n; a mini-game pop-up in the way is played through first. Returns the scene reached."""
    scroll_map_to(game, n)
    game.click(stop_path(n))
    game.wait(0.2)
    scene = game.scene()
    if scene == "TransitionScene":
        game.wait_for("the level", lambda: game.scene() != "TransitionScene", seconds=10)
        game.wait(0.5)
        return game.scene()
    return scene


def back_to_map_from_popup(game):
    """The level-complete pop-up's map control."""
    game.wait_for("the level-complete pop-up",
                  lambda: bool(game.find_shown(lambda p, o: "PopUpLevelComplete" in p and o["name"] == "ButtonMap")),
                  seconds=15)
    game.wait(0.6)
    game.screenshot(game.scene() + "-complete")
    button = game.find_shown(lambda p, o: "PopUpLevelComplete" in p and o["name"] == "ButtonMap")[0]
    game.click(button)
    game.wait_for("the map", lambda: game.scene() == "Map", seconds=10)
    game.wait(0.5)


# ---------------------------------------------------------------- cleaning garden

CLEANING_BODY = "Canvas/CleaningGardenView/AnimationHolder/Body/"


def play_cleaning(game):
    """Every piece of trash into the bin, then each tool that comes out over every dirty thing it takes."""
    game.screenshot(game.scene())
    holder = CLEANING_BODY + "TrashHolder"
    for _ in range(40):
        pieces = game.shown_children(holder)
        if not pieces:
            break
        game.drag(pieces[0], CLEANING_BODY + "Bin", 12)
        game.wait(0.3)
    else:
        raise BotError("the trash never went into the bin")

    for _ in range(200):
        game.wait(0.5)
        if game.find_shown(lambda p, o: "PopUpLevelComplete" in p and o["name"] == "ButtonMap"):
            return
        tools = game.shown_children(CLEANING_BODY + "Tools")
        if not tools:
            continue
        dirty = [p for p in game.shown_children(CLEANING_BODY + "Removable") if "HighLight" not in p]
        if not dirty:
            continue
        # A child tries the tool on each thing still dirty; the wrong ones simply do not react.
        for thing in dirty:
            if not game.on_screen(tools[0]) or not game.on_screen(thing):
                break
            game.drag(tools[0], thing, 12)
            game.wait(1.1)
    raise BotError("the cleaning level never ended")


# ---------------------------------------------------------------- the run

PLAYERS = {
    "CleaningGarden": play_cleaning,
}


def player_for(scene):
    for prefix, play in PLAYERS.items():
        if scene.startswith(prefix):
            return play
    return None


def parse_stops(text):
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def run(args):
    data_dir = args.out or tempfile.mkdtemp(prefix="garden-bot-")
    os.makedirs(data_dir, exist_ok=True)
    game = Game(args.exe, data_dir, seed=args.seed, size=args.size)
    failures = 0
    try:
        game.step(1)
        open_map(game)
        for n in parse_stops(args.stops):
            start_frames, start_real = game.frames, time.monotonic()
            scene = enter_stop(game, n)
            play = player_for(scene)
            if not play:
                raise BotError("stop %d opened %s, which the bot cannot play yet" % (n, scene))
            play(game)
            back_to_map_from_popup(game)
            frames = game.frames - start_frames
            print("stop %d %s: %.1f s game time, %d frames, %.1f s real time"
                  % (n, scene, frames * FRAME, frames, time.monotonic() - start_real), flush=True)
    except BotError as e:
        print("bot: %s (scene %s, at %.1f s game time)" % (e, game.scene() if game.proc.poll() is None else "?",
                                                            game.game_seconds()), file=sys.stderr)
        failures = 1
    finally:
        game.close()
    print("screenshots and the game's log are in %s" % data_dir, flush=True)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default="build/release/garden")
    parser.add_argument("--stops", default="1-16", help="first-last stop to play, e.g. 1-4")
    parser.add_argument("--out", help="data folder (default: a new temporary folder)")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--size", default="1080x1920")
    sys.exit(run(parser.parse_args()))


if __name__ == "__main__":
    main()
