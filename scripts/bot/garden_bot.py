#!/usr/bin/env python3
"""A player bot: plays the game from a fresh store through `garden --headless --drive`,
with pointer events and the back key only, reading the screen from the object tree
(what is shown, where, with which picture and text), never from private state.

    scripts/bot/garden_bot.py --exe build/release/garden --stops 1-4 --out /tmp/bot
    scripts/bot/garden_bot.py --browser --web-dir build/web --stops 1-6

The second plays the page build in headless Chromium, through `window.gardenDrive`.

It writes a screenshot per scene it meets and one line per stop played:
    stop 1 CleaningGarden1: 41.3 s game time, 2478 frames, 3.9 s real time
and exits non-zero when a stop cannot be played to its end.
"""

import argparse
import json
import os
import shutil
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

    def alive(self):
        return self.proc.poll() is None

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
            self.step(1)  # the frame drawn last may still be the scene before
            self.cmd(cmd="screenshot", file=name + ".png")


class BrowserGame(Game):
    """The same game as a page (a build/web folder) in headless Chromium, served on
    127.0.0.1 and driven through `window.gardenDrive` over the DevTools protocol.
    The viewport is size / scale CSS pixels at `scale` device pixels each, so the
    canvas draws `size` pixels as a tablet's would; screenshots are the page's."""

    def __init__(self, web_dir, data_dir, seed=7, clock="2026-03-10T10:00:00", size="1080x1920", scale=2):
        import browser  # beside this file; needs Chromium and python3-websocket
        self.data_dir = data_dir
        width, height = (int(v) for v in size.split("x"))
        self.server = browser.Server(web_dir)
        self.chromium = None
        try:
            self.chromium = browser.Chromium(round(width / scale), round(height / scale), scale,
                                             log=os.path.join(data_dir, "browser-log.txt"))
            self.page = browser.PageGame(self.chromium)
            self.page.start(self.server.url(drive=True, seed=seed, clock=clock, data_dir="bot"))
        except browser.BrowserError as e:
            self.close()
            raise BotError("the page did not start: %s" % e)
        canvas = self.page.canvas()
        self.width, self.height = canvas["width"], canvas["height"]
        self.frames = 1
        self._tree = None
        self.shots = set()
        self.browser_error = browser.BrowserError

    def cmd(self, **command):
        try:
            answer = self.page.drive(**command)
        except self.browser_error as e:
            raise BotError(str(e))
        if "frame" in answer:
            self.frames = answer["frame"]
        self._tree = None
        return answer

    def alive(self):
        return self.chromium is not None

    def close(self):
        if self.chromium:
            if getattr(self, "page", None):
                try:
                    self.cmd(cmd="quit")
                except BotError:
                    pass
            self.chromium.close()
            self.chromium = None
        self.server.stop()

    def screenshot(self, name):
        if name not in self.shots:
            self.shots.add(name)
            self.step(1)
            folder = os.path.join(self.data_dir, "screenshots")
            os.makedirs(folder, exist_ok=True)
            self.chromium.screenshot(os.path.join(folder, name + ".png"))


# ---------------------------------------------------------------- home and map

MAP_STOPS = "Canvas/MapMenu/AnimationHolder/Body/Scroll View/Viewport/Map/Levels/"
MAP_MINI = "Canvas/MapMenu/AnimationHolder/Body/Scroll View/Viewport/Map/MiniPopUps/"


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
    """The map is taller than the screen: the finger scrolls it until the stop is whole on
    screen with its centre clear of the top bar's controls."""
    bar = game.tree().get("Canvas/MapMenu/AnimationHolder/Body/TopBar")
    bar_bottom = bar["screen"]["y"] + bar["screen"]["h"] if bar and "screen" in bar else game.height * 0.12
    for _ in range(10):
        path = stop_path(n)
        if path not in game.tree():
            raise BotError("the map has no stop %d" % n)
        r = game.tree()[path]["screen"]
        top, bottom = r["y"], r["y"] + r["h"]
        if top >= 0 and top + r["h"] / 2 >= bar_bottom + 10 and bottom <= game.height * 0.97:
            return
        dy = game.height * 0.3 if top + r["h"] / 2 < bar_bottom + 10 or top < 0 else -game.height * 0.3
        x = game.width * 0.1
        game.drag({"x": x, "y": game.height / 2 - dy / 2}, {"x": x, "y": game.height / 2 + dy / 2}, 10)
        game.wait(0.6)
    raise BotError("could not scroll stop %d into view" % n)


def enter_stop(game, n, report):
    """Taps stop n; when its mini-game pop-up opens instead, the mini-game is won first
    and the stop tapped again. Returns the level's scene."""
    for _ in range(3):
        scroll_map_to(game, n)
        game.click(stop_path(n))
        game.wait(0.3)
        scene = game.scene()
        if scene == "TransitionScene":
            game.wait_for("the level", lambda: game.scene() != "TransitionScene", seconds=10)
            game.wait(0.5)
            return game.scene()
        start = MAP_MINI + "MiniPopUp%d/Body/ButtonStart" % n
        if scene == "Map" and game.on_screen(start):
            game.wait(0.5)
            game.screenshot("Map-mini%d" % n)
            begin_frames, begin_real = game.frames, time.monotonic()
            game.click(start)
            game.wait_for("the mini-game", lambda: game.scene() not in ("Map", "TransitionScene"), seconds=10)
            mini = game.scene()
            play = MINI_GAMES.get(mini)
            if not play:
                raise BotError("stop %d's pop-up opened %s, which the bot cannot play yet" % (n, mini))
            play(game)
            report("stop %d %s" % (n, mini), begin_frames, begin_real)
            continue
        raise BotError("tapping stop %d did nothing (scene %s)" % (n, scene))
    raise BotError("stop %d stayed locked after its mini-game" % n)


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
        if level_complete_shown(game):
            back_to_map_from_popup(game)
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


# ---------------------------------------------------------------- gardening flowers

GARDEN_BODY = "Canvas/GardeningFlowers/AnimationHolder/Body/"
HINT_TOOLS = {"gardening/hint-shovel": "Showel", "gardening/hint-rake": "Rake", "gardening/hint-water": "Water",
              "gardening/hint-fertilizer": "Fertilizer"}


def level_complete_shown(game):
    return bool(game.find_shown(lambda p, o: "PopUpLevelComplete" in p and o["name"] == "ButtonMap"))


def garden_board(game):
    """The request board: picture and count still wanted of each slot shown."""
    slots = []
    for slot in game.shown_children(GARDEN_BODY + "Goal"):
        count = next((game.text(c) for c in game.children(slot) if game.text(c)), None)
        picture = game.picture(slot + "/Picture")
        if count and picture:
            digits = "".join(ch for ch in count if ch.isdigit())
            slots.append((picture, int(digits or 0)))
    return slots


def garden_packet(game, sown):
    """Opens the seed panel if needed and picks the packet of the first request not yet growing."""
    panel = next((p for p in ("SeedsFlowers", "SeedsVegetables") if game.on_screen(GARDEN_BODY + "Tools/" + p)), None)
    if not panel:
        game.click(GARDEN_BODY + "Tools/SeedButton")
        game.wait(0.3)
        panel = next((p for p in ("SeedsFlowers", "SeedsVegetables") if game.on_screen(GARDEN_BODY + "Tools/" + p)),
                     None)
        if not panel:
            return None, None
    growing = {}
    for picture in sown.values():
        growing[picture] = growing.get(picture, 0) + 1
    wanted = next((pic for pic, count in garden_board(game) if count - growing.get(pic, 0) > 0), None)
    if not wanted:
        return None, None
    for packet in game.shown_children(GARDEN_BODY + "Tools/" + panel):
        if game.picture(packet + "/Packet") == wanted:
            return packet, wanted
    raise BotError("no seed packet shows %s" % wanted)


def play_gardening(game):
    """Each lot gets the tool its hints show; the seeds the request board asks for; the message closed."""
    game.screenshot(game.scene())
    lots = [GARDEN_BODY + "Lots/Lot%d" % i for i in range(1, 7)]
    sown = {}
    for _ in range(400):
        if level_complete_shown(game):
            back_to_map_from_popup(game)
            return
        message = "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk"
        if game.on_screen(message):
            game.screenshot("GardeningFlowers-message")
            game.wait(0.5)
            game.click(message)
            sown.clear()
            game.wait(1.3)
            continue
        for lot in lots:
            if not game.on_screen(lot):
                continue
            tool = None
            for hint in ("/HintUpper", "/HintLower"):
                if game.on_screen(lot + hint):
                    picture = game.picture(lot + hint)
                    if picture == "gardening/hint-seed":
                        packet, wanted = garden_packet(game, sown)
                        if packet:
                            sown[lot] = wanted
                            tool = packet
                    else:
                        tool = GARDEN_BODY + "Tools/" + HINT_TOOLS[picture] if picture in HINT_TOOLS else None
                    break
            else:
                if game.on_screen(lot + "/Plant"):
                    sown.pop(lot, None)
                    tool = GARDEN_BODY + "Tools/ReapingHook"
            if tool and game.on_screen(tool):
                game.drag(tool, lot, 8)
        game.wait(1.05)
    raise BotError("the gardening level never ended")


# ---------------------------------------------------------------- flower shop

SHOP_BODY = "Canvas/FlowerShop/AnimationHolder/Body/"


def colour_of(picture):
    return picture.rsplit("-", 1)[-1] if picture else None


def shelf_item_for(game, part, picture):
    """Baskets, flowers and cards on the shelf look like what the order shows; paper rolls
    and spools have the colour of the wrapping and the bow they give."""
    for item in game.shown_children(SHOP_BODY + "Shelves"):
        offered = game.picture(item)
        if part == "Canvas":
            if offered and "paper-roll" in offered and colour_of(offered) == colour_of(picture):
                return item
        elif part == "Ribbon":
            if offered and "spool" in offered and colour_of(offered) == colour_of(picture):
                return item
        elif offered == picture:
            return item
    return None


def play_flower_shop(game, pace=1.0):
    """The bell, the parts the order bubble shows, the check button; until the level is done."""
    game.screenshot(game.scene())
    for _ in range(40):
        if level_complete_shown(game):
            back_to_map_from_popup(game)
            return
        bell = SHOP_BODY + "Order/Icon"
        if not game.on_screen(bell):
            game.wait(0.5)
            continue
        game.click(bell)
        game.wait(pace)
        order = next((SHOP_BODY + "Order/" + t for t in ("Type1", "Type2") if game.on_screen(SHOP_BODY + "Order/" + t)),
                     None)
        if not order:
            raise BotError("the bell showed no order")
        game.screenshot("FlowerShop-order")
        for part_path in game.shown_children(order):
            part = part_path.rsplit("/", 1)[-1]
            item = shelf_item_for(game, part, game.picture(part_path))
            if not item:
                raise BotError("no shelf item gives the ordered %s (%s)" % (part, game.picture(part_path)))
            game.click(item)
            game.wait(pace)
        check = SHOP_BODY + "CheckButton"
        game.wait_for("the check button", lambda: game.on_screen(check), seconds=5)
        game.click(check)
        game.wait(pace * 2)
    raise BotError("the flower shop level never ended")


# ---------------------------------------------------------------- garden decoration

DECOR_BODY = "Canvas/GardenDecoration/AnimationHolder/Body/"


def play_decoration(game):
    """Every decoration changed once or twice, a picture kept, then back to the map."""
    game.screenshot(game.scene())
    for i, decoration in enumerate(game.shown_children(DECOR_BODY + "Decorations")):
        for _ in range(1 + i % 2):
            game.click(decoration)
            game.wait(0.2)
    game.screenshot(game.scene() + "-decorated")
    camera = DECOR_BODY + "UI/ButtonCamera"
    if game.on_screen(camera):
        game.click(camera)
        yes = "Canvas/PopUps/PopUpDialogSavePicture/AnimationHolder/Body/ButtonYes"
        game.wait_for("the save-picture question", lambda: game.on_screen(yes), seconds=5)
        game.wait(0.6)
        game.screenshot(game.scene() + "-save")
        game.click(yes)
        dialog = "Canvas/PopUps/PopUpDialogSavePicture"
        game.wait_for("the save-picture question to close", lambda: not game.on_screen(dialog), seconds=5)
    game.click(DECOR_BODY + "UI/ButtonBackToMap")
    game.wait_for("the map", lambda: game.scene() == "Map", seconds=10)
    game.wait(0.5)


# ---------------------------------------------------------------- memory game

MEMORY_POPUPS = "Canvas/PopUps/"


def memory_cards(game):
    return game.find_shown(lambda p, o: "CardScript" in o["components"])


def play_memory(game):
    """Cards turned two at a time, remembering every face seen, until the run is over."""
    game.screenshot(game.scene())
    close = MEMORY_POPUPS + "PopUpTutorial/AnimationHolder/Body/ButtonsHolder/ButtonClose"
    game.wait(1.0)
    if game.on_screen(close):
        game.wait(1.0)
        game.click(close)
        game.wait(1.2)
    if game.on_screen(MEMORY_POPUPS + "TapScreenToStart"):
        game.click(MEMORY_POPUPS + "TapScreenToStart")
    game.wait(1.2)
    seen = {}  # card path -> the face it showed when turned
    face_down_before = 0

    def face(card):
        game.wait(0.45)
        return game.picture(card)

    for _ in range(800):
        for name in ("PopUpFinished", "PopUpTimeUp"):
            leave = MEMORY_POPUPS + name + "/AnimationHolder/Body/ButtonMap"
            if game.on_screen(leave):
                won = name == "PopUpFinished"
                game.screenshot("MemoryGame-" + ("won" if won else "lost"))
                game.click(leave)
                game.wait_for("the map", lambda: game.scene() == "Map", seconds=10)
                game.wait(0.5)
                if not won:
                    raise BotError("the memory game ran out of time")
                return
        play_on = MEMORY_POPUPS + "PopUpMessage/AnimationHolder/Body/ButtonPlayOn"
        if game.on_screen(play_on):
            game.wait(0.5)
            game.click(play_on)
            game.wait(1.5)
            continue
        # A card still to be found shows its back; a new board turns many backs up at once.
        face_down = [c for c in memory_cards(game) if (game.picture(c) or "").startswith("memory/back")]
        if len(face_down) > face_down_before + 2:
            seen.clear()
        face_down_before = len(face_down)
        if len(face_down) < 2:
            game.wait(0.5)
            continue
        by_face = {}
        pair = None
        for c in face_down:
            if c in seen:
                if seen[c] in by_face:
                    pair = (by_face[seen[c]], c)
                    break
                by_face[seen[c]] = c
        if pair:
            game.click(pair[0])
            game.click(pair[1])
            game.wait(0.8)
            face_down_before -= 2
            continue
        unknown = [c for c in face_down if c not in seen]
        first = unknown[0] if unknown else face_down[0]
        game.click(first)
        seen[first] = face(first)
        match = next((c for c in face_down if c != first and seen.get(c) == seen[first]), None)
        second = match or next((c for c in unknown if c != first), None) or next(c for c in face_down if c != first)
        game.click(second)
        seen[second] = face(second)
        game.wait(0.4 if seen[second] == seen[first] else 1.0)  # a pair stays, two others turn back
        if seen[second] == seen[first]:
            face_down_before -= 2
    raise BotError("the memory game never ended")


# ---------------------------------------------------------------- fruit slice

FRUIT_POPUPS = "Canvas/PopUps/"


def digits(text):
    found = "".join(ch for ch in (text or "") if ch.isdigit())
    return int(found) if found else None


def swipe_through(game, x, y, half=45, moves=3):
    """A short left-to-right swipe through the point, one finger move a frame."""
    game.cmd(cmd="pointer", action="move", x=x - half, y=y)
    game.step(1)
    game.cmd(cmd="pointer", action="down", x=x - half, y=y)
    for k in range(1, moves + 1):
        game.cmd(cmd="pointer", action="move", x=x - half + 2 * half * k / (moves + 1), y=y)
        game.step(1)
    game.cmd(cmd="pointer", action="up", x=x + half, y=y)
    game.step(1)


def fruit_target(game):
    """The fruit shown well inside the play field and farthest from every bomb, or None.
    The score badge and stopwatch at the top and the screen's edges are no place to swipe."""
    tree = game.tree()
    def centre(o):
        r = o["screen"]
        return r["x"] + r["w"] / 2, r["y"] + r["h"] / 2, max(r["w"], r["h"])
    bombs = [centre(o) for p, o in tree.items() if o["tag"] == "Bomb" and game.on_screen(p)]
    best, best_gap = None, 0
    for p, o in tree.items():
        if o["tag"] != "Fruits" or not game.on_screen(p):
            continue
        x, y, size = centre(o)
        if not (80 < x < game.width - 80 and game.height * 0.22 < y < game.height - 120):
            continue
        # A bomb closer than its own size and the fruit's, plus the swipe's length, could be cut too.
        gap = min((((x - bx) ** 2 + (y - by) ** 2) ** 0.5 - (size + bsize) / 2 for bx, by, bsize in bombs),
                  default=10 ** 6)
        if gap > 150 and gap > best_gap:
            best, best_gap = (x, y), gap
    return best


def play_fruit_slice(game):
    """Past the tutorial, swipes through fruit away from the bombs until the score
    badge reaches the goal, then leaves through the win pop-up."""
    game.wait(0.8)
    game.screenshot(game.scene())
    start = FRUIT_POPUPS + "PopUpTutorial/AnimationHolder/Body/ButtonPlay"
    game.wait_for("the fruit slice tutorial", lambda: game.on_screen(start), seconds=5)
    game.wait(0.5)
    game.click(start)
    game.wait(0.5)
    score_text = "Canvas/HUD/Score/ScoreText"
    goal_text = "Canvas/HUD/Goal/GoalText"
    goal = digits(game.text(goal_text))
    if not goal:
        raise BotError("the fruit slice goal shows no number (%r)" % game.text(goal_text))
    won = FRUIT_POPUPS + "PopUpMessage/AnimationHolder/Body/ButtonOk"
    lost = FRUIT_POPUPS + "PopUpTimeUp/AnimationHolder/Body/ButtonMap"
    shot_playing = False
    for _ in range(90 * 60):
        if game.on_screen(won):
            game.wait(0.6)
            game.screenshot("MiniGameFruitSlice-won")
            game.click(won)
            game.wait_for("the map", lambda: game.scene() == "Map", seconds=20)
            game.wait(0.5)
            return
        if game.on_screen(lost):
            game.screenshot("MiniGameFruitSlice-lost")
            raise BotError("the fruit slice run ended at %s of %d points" % (game.text(score_text), goal))
        score = digits(game.text(score_text)) or 0
        target = fruit_target(game) if score < goal else None
        if target:
            if not shot_playing and score > goal // 3:
                shot_playing = True
                game.screenshot("MiniGameFruitSlice-playing")
            swipe_through(game, *target)
        else:
            game.step(2)
    raise BotError("the fruit slice game never ended")


# ---------------------------------------------------------------- the run

PLAYERS = {
    "CleaningGarden": play_cleaning,
    "GardeningFlowers": play_gardening,
    "FlowerShop": play_flower_shop,
    "GardenDecoration": play_decoration,
}

MINI_GAMES = {
    "MemoryGame": play_memory,
    "MiniGameFruitSlice": play_fruit_slice,
}


def player_for(scene):
    for prefix, play in PLAYERS.items():
        if scene.startswith(prefix):
            return play
    return None


def parse_stops(text):
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def nearest_rank_p95(samples):
    ordered = sorted(samples)
    return ordered[(len(ordered) * 95 + 99) // 100 - 1] if ordered else 0.0


def write_cpu_figures(file, cpu):
    """Per scene: frames played, mean and nearest-rank p95 of the CPU per frame."""
    figures = {scene: {"frames": len(s), "mean_ms": round(sum(s) / len(s), 4), "p95_ms": round(nearest_rank_p95(s), 4)}
               for scene, s in sorted(cpu.items()) if s}
    with open(file, "w") as out:
        json.dump(figures, out, indent=1)
        out.write("\n")


def run(args):
    data_dir = args.out or tempfile.mkdtemp(prefix="garden-bot-")
    os.makedirs(data_dir, exist_ok=True)
    if os.listdir(data_dir):
        print("bot: %s is not empty; the bot plays from a fresh store" % data_dir, file=sys.stderr)
        return 2
    if args.browser:
        try:
            game = BrowserGame(args.web_dir, data_dir, seed=args.seed, size=args.size, scale=args.scale)
        except BotError as e:
            print("bot: %s" % e, file=sys.stderr)
            return 1
    else:
        game = Game(args.exe, data_dir, seed=args.seed, size=args.size)
    failures = 0
    run_real = time.monotonic()
    cpu = {}  # scene -> CPU milliseconds of each frame played there

    def gather_cpu():
        if args.cpu:
            for scene, samples in game.cmd(cmd="cpu")["scenes"].items():
                cpu.setdefault(scene, []).extend(samples)

    try:
        game.step(1)
        if args.cpu:
            game.cmd(cmd="cpu", record=True)
        open_map(game)
        def report(what, start_frames, start_real):
            gather_cpu()
            frames = game.frames - start_frames
            print("%s: %.1f s game time, %d frames, %.1f s real time"
                  % (what, frames * FRAME, frames, time.monotonic() - start_real), flush=True)

        for n in parse_stops(args.stops):
            scene = enter_stop(game, n, report)
            start_frames, start_real = game.frames, time.monotonic()
            play = player_for(scene)
            if not play:
                raise BotError("stop %d opened %s, which the bot cannot play yet" % (n, scene))
            play(game)
            report("stop %d %s" % (n, scene), start_frames, start_real)
    except BotError as e:
        print("bot: %s (scene %s, at %.1f s game time)" % (e, game.scene() if game.alive() else "?",
                                                            game.game_seconds()), file=sys.stderr)
        failures = 1
    finally:
        if args.cpu and game.alive():
            try:
                gather_cpu()
            except BotError:
                pass
        game.close()
    if args.cpu:
        write_cpu_figures(args.cpu, cpu)
    if failures or args.out:
        print("screenshots and the game's log are in %s" % data_dir, flush=True)
    else:
        shutil.rmtree(data_dir, ignore_errors=True)  # a passing run in a folder of its own leaves nothing
    if not failures:
        print("%d stops played, 0 failed: %.1f s game time, %d frames, %.1f s real time in all"
              % (len(parse_stops(args.stops)), game.game_seconds(), game.frames, time.monotonic() - run_real),
              flush=True)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default="build/release/garden")
    parser.add_argument("--stops", default="1-16", help="first-last stop to play, e.g. 1-4")
    parser.add_argument("--out", help="data folder (default: a new temporary folder)")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--size", default="1080x1920")
    parser.add_argument("--browser", action="store_true", help="play the page build in headless Chromium")
    parser.add_argument("--web-dir", default="build/web", help="the page build the browser mode serves")
    parser.add_argument("--scale", type=float, default=2, help="browser mode: device pixels per CSS pixel")
    parser.add_argument("--cpu", help="write each scene's CPU per frame while played (frames, mean, p95) to this JSON file")
    sys.exit(run(parser.parse_args()))


if __name__ == "__main__":
    main()
