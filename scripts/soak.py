#!/usr/bin/env python3
"""The soak: one game process on the sanitizer build, played for an hour of game time
by the player bot and by random play in turns, every scene visited, its memory (RSS)
sampled every minute of game time.

    scripts/soak.py --exe build/asan/garden --minutes 60 --out /tmp/soak

Rounds alternate: the bot plays the next map stop (the whole game first, stops 1-16
with their mini-games, then the stops again), then a child's random taps, drags and
back presses in one place of a rotation (a level, the play corner, the map, home)
until the round's time is up and the bot finds its way back to the map.

Fails (exit 1) on any sanitizer report or "Error:" line in the game's output, on the
process ending, on a round the bot cannot play, on a scene never visited, or on
memory that keeps growing: the last third's highest sample above the middle
third's by more than 10 % and 24 MB (the first third is the warm-up, where pictures
and sounds are loaded for the first time).
"""

import argparse
import os
import random
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "bot"))
import garden_bot as bot  # noqa: E402

SHIPPED = sorted(os.path.splitext(f)[0] for f in os.listdir(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")) if f.endswith(".json"))
FINDINGS = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:|Error:")
LEAVE = ("ButtonMap", "ButtonBackToMap", "ButtonOk", "ButtonCollect", "ButtonClose", "ButtonNo", "ButtonHome")


class SoakGame(bot.Game):
    """A game whose memory is read every minute of game time and whose scenes are counted."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.rss = []  # (game minute, MB)
        self.visited = set()
        self._next_sample = 0

    def cmd(self, **command):
        answer = super().cmd(**command)
        if "scene" in answer:
            self.visited.add(answer["scene"])
        while self.frames >= self._next_sample:
            self.rss.append((self._next_sample // 3600, self.rss_mb()))
            self._next_sample += 3600
        return answer

    def rss_mb(self):
        with open("/proc/%d/status" % self.proc.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
        return 0.0


def popup_shown(game):
    """A pop-up's panel on screen (a closed one may stay active, parked off screen)."""
    return bool(game.find_shown(lambda p, o: p.startswith("Canvas/PopUps/") and p.endswith("/AnimationHolder/Body"))) or \
        bool(game.find_shown(lambda p, o: p.startswith(bot.MAP_MINI) and p.count("/") == bot.MAP_MINI.count("/")))


def to_map(game):
    """Back to the map as a child would find it: the map or leave controls, close
    controls, the play button on Home, else the back key."""
    for _ in range(60):
        scene = game.scene()
        if scene in ("Splash", "TransitionScene", "LoadingAfterMiniGame"):
            game.wait(1.0)
            continue
        if scene == "Map" and not popup_shown(game):
            return
        if scene == "Home" and not popup_shown(game):
            game.click("Canvas/Home/AnimationHolder/Body/ButtonPlay")
            game.wait(1.5)
            continue
        # The level's "back to the map?" question: yes is the way out.
        hits = game.find_shown(lambda p, o: "PopUpDialogBackToMap" in p and o["name"] == "ButtonYes")
        for name in () if hits else LEAVE:
            hits = game.find_shown(lambda p, o: o["name"] == name and p.startswith("Canvas/"))
            if hits:
                break
        if hits:
            game.click(hits[0])
        else:
            game.back()
        game.wait(1.2)
    shown = game.find_shown(lambda p, o: p.startswith("Canvas/PopUps/") and p.endswith("/Body"))
    raise bot.BotError("could not find the way back to the map (scene %s; shown: %s)" % (game.scene(), ", ".join(shown)))


def random_play(game, rng, seconds, back=True):
    """A child's play: taps, drags and now and then the back key, anywhere on screen."""
    end = game.frames + int(seconds * 60)
    while game.frames < end:
        if game.proc.poll() is not None:
            raise bot.BotError("the game ended during random play (exit %s)" % game.proc.poll())
        roll = rng.random()
        point = {"x": rng.uniform(20, game.width - 20), "y": rng.uniform(20, game.height - 20)}
        if roll < 0.5:
            game.cmd(cmd="pointer", action="down", **point)
            game.step(rng.randint(1, 20))
            game.cmd(cmd="pointer", action="up", **point)
        elif roll < 0.93:
            to = {"x": rng.uniform(20, game.width - 20), "y": rng.uniform(20, game.height - 20)}
            game.drag(point, to, rng.randint(3, 30))
        elif back and game.scene() != "Home":  # the back key at home would end the game, as it should
            game.back()
        game.step(rng.randint(1, 40))


def go_to(game, place, stop):
    """Where a random round plays: inside a level, the play corner, the map or home."""
    to_map(game)
    if place == "level":
        bot.enter_stop(game, stop, lambda *_: None)
    elif place in ("PlayCorner", "Home"):
        game.click("Canvas/MapMenu/AnimationHolder/Body/TopBar/ButtonHome")
        game.wait_for("home", lambda: game.scene() == "Home", seconds=10)
        game.wait(1.0)
        bot.close_any_popup(game)
        if place == "PlayCorner":
            game.click("Canvas/Home/AnimationHolder/Body/ButtonPlayCorner")
            game.wait(1.5)


def findings(data_dir):
    with open(os.path.join(data_dir, "game-stderr.txt"), errors="replace") as log:
        return [line.rstrip() for line in log if FINDINGS.search(line)]


def memory_verdict(samples):
    mb = [m for _, m in samples]
    if len(mb) < 6:
        return None, "too few samples (%d) to judge the memory" % len(mb)
    third = len(mb) // 3
    middle, last = max(mb[third:2 * third]), max(mb[2 * third:])
    # Growing only when the rise passes both bars: a small game's 10 % may be a
    # few megabytes of noise, a large one's 24 MB a fraction of a percent.
    flat = last <= middle * 1.10 or last <= middle + 24
    return flat, "memory: middle third's highest %.0f MB, last third's %.0f MB (%s)" % (
        middle, last, "flat" if flat else "growing")


# (middle third's highest, last third's highest, flat?) in MB
MEMORY_RULE_CASES = [
    (100, 105, True),   # +5 %, +5 MB
    (100, 120, True),   # +20 % but only +20 MB
    (400, 430, True),   # +30 MB but only +7.5 %
    (300, 340, False),  # +13 % and +40 MB
    (100, 130, False),  # +30 % and +30 MB
]


def check_memory_rule():
    """The memory rule on a table of cases; 0 when every case is judged as written."""
    wrong = 0
    for middle, last, expected in MEMORY_RULE_CASES:
        samples = [(i, 50.0) for i in range(3)] + [(3 + i, float(middle)) for i in range(3)] + \
                  [(6 + i, float(last)) for i in range(3)]
        flat, text = memory_verdict(samples)
        if flat is not expected:
            print("memory rule: %d MB then %d MB judged %s, expected %s (%s)" % (
                middle, last, "flat" if flat else "growing", "flat" if expected else "growing", text))
            wrong += 1
    print("memory rule: %d of %d cases as written" % (len(MEMORY_RULE_CASES) - wrong, len(MEMORY_RULE_CASES)))
    return 1 if wrong else 0


def soak(args):
    data_dir = args.out
    os.makedirs(data_dir, exist_ok=True)
    if os.listdir(data_dir):
        print("soak: %s is not empty; the soak starts from a fresh store" % data_dir, file=sys.stderr)
        return 2
    rng = random.Random(args.seed)
    game = SoakGame(args.exe, data_dir, seed=args.seed)
    real_start = time.monotonic()
    failure = None
    rounds = 0
    places = ["level", "PlayCorner", "Map", "Home"]
    next_stop = 1
    try:
        game.step(1)
        bot.open_map(game)
        while game.game_seconds() < args.minutes * 60:
            # The bot's round: the next stop, with its mini-game when the stop is still locked.
            scene = bot.enter_stop(game, next_stop, lambda *_: None)
            bot.player_for(scene)(game)
            # A child's round somewhere in the rotation.
            place = places[rounds % len(places)]
            go_to(game, place, rng.randint(1, min(next_stop, 16)))
            random_play(game, rng, rng.uniform(40, 90))
            to_map(game)
            rounds += 1
            print("round %d: stop %d, then random play (%s); %.1f min game time, RSS %.0f MB, %.0f s real time"
                  % (rounds, next_stop, place, game.game_seconds() / 60, game.rss[-1][1],
                     time.monotonic() - real_start), flush=True)
            next_stop = next_stop % 16 + 1
    except bot.BotError as e:
        failure = "%s (scene %s, at %.1f min game time)" % (
            e, game.scene() if game.proc.poll() is None else "?", game.game_seconds() / 60)
    finally:
        game.close()
    problems = [failure] if failure else []
    found = findings(data_dir)
    if found:
        problems.append("%d sanitizer or error lines, first: %s" % (len(found), found[0]))
    missed = [s for s in SHIPPED if s not in game.visited]
    if missed and not failure:
        # A short soak cannot reach the last stops; an hour reaches every scene.
        if args.minutes >= 45:
            problems.append("scenes never visited: %s" % ", ".join(missed))
        else:
            print("soak: not reached in %.0f minutes: %s" % (args.minutes, ", ".join(missed)))
    flat, memory = memory_verdict(game.rss)
    if flat is False:
        problems.append(memory)
    print("soak: %d rounds, %.1f min game time, %.1f min real time, %d scenes visited; %s"
          % (rounds, game.game_seconds() / 60, (time.monotonic() - real_start) / 60, len(game.visited), memory))
    print("memory samples (game minute: MB): " + ", ".join("%d: %.0f" % s for s in game.rss))
    for p in problems:
        print("soak: FAILED: " + p, file=sys.stderr)
    print("the game's output and screenshots are in %s" % data_dir)
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default="build/asan/garden")
    parser.add_argument("--minutes", type=float, default=60, help="game time to play")
    parser.add_argument("--out", help="a new or empty data folder")
    parser.add_argument("--seed", type=int, default=11)
    parser.add_argument("--check-memory-rule", action="store_true",
                        help="judge a table of memory samples by the rule above and exit")
    args = parser.parse_args()
    if args.check_memory_rule:
        sys.exit(check_memory_rule())
    if not args.out:
        parser.error("--out is required")
    sys.exit(soak(args))


if __name__ == "__main__":
    main()
