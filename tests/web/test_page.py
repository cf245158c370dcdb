#!/usr/bin/env python3
"""The game's page build (build/web, or GARDEN_WEB_DIR) in headless Chromium,
served on 127.0.0.1: it starts by itself, its canvas fits phones and tablets,
a real touch plays it, progress outlives a reload, a second tab waits for the
first, it starts again from its service worker with the server stopped, and
the bot plays the first six stops in it."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import webtest
from webtest import browser

sys.path.insert(0, os.path.join(webtest.ROOT, "scripts", "bot"))
import garden_bot  # noqa: E402

PLAY = "Canvas/Home/AnimationHolder/Body/ButtonPlay"


class TheGameInThePage(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="garden-web-page-")
        self.server = browser.Server(webtest.web_dir())
        self._chromium = None

    @property
    def chromium(self):
        """A tablet-like screen at two device pixels per CSS pixel: the canvas
        draws 1080 x 1920 and a touch must be mapped onto it."""
        if not self._chromium:
            self._chromium = browser.Chromium(540, 960, 2, log=os.path.join(self.folder, "browser-log.txt"))
            self.game = browser.PageGame(self._chromium)
        return self._chromium

    def start(self, **query):
        self.chromium  # started here, and self.game with it
        self.game.start(self.server.url(**query))

    def tearDown(self):
        if self._chromium:
            self._chromium.close()
        self.server.stop()
        if os.environ.get("GARDEN_WEB_KEEP"):
            print("the browser's log and the bot's screenshots are in %s" % self.folder)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)

    def test_the_page_reaches_home_by_itself(self):
        self.start(data_dir="home")
        self.assertEqual(self.game.scene(), "Splash")
        self.game.wait_scene("Home", 60)
        canvas = self.game.canvas()
        self.assertEqual((canvas["width"], canvas["height"]), (1080, 1920))

    def test_the_canvas_is_the_largest_whole_game_screen_on_any_screen(self):
        self.start(data_dir="sizes", scene="Map")
        # A phone, a phone turned, tablets both ways, at their own pixel ratios.
        for width, height, scale in ((390, 844, 3), (844, 390, 3), (768, 1024, 2), (1280, 800, 2), (540, 960, 1)):
            self.chromium.set_size(width, height, scale)

            def fitted():
                c = self.game.canvas()
                return c if abs(c["cssWidth"] * 16 - c["cssHeight"] * 9) <= 16 and \
                    (abs(c["cssWidth"] - width) <= 1 or abs(c["cssHeight"] - height) <= 1) else None
            c = browser.wait_until("the canvas fitted to %dx%d" % (width, height), fitted, 20)
            where = "%dx%d at %d" % (width, height, scale)
            self.assertGreaterEqual(c["left"], -0.5, where)
            self.assertGreaterEqual(c["top"], -0.5, where)
            self.assertLessEqual(c["left"] + c["cssWidth"], width + 0.5, where)
            self.assertLessEqual(c["top"] + c["cssHeight"], height + 0.5, where)
            self.assertAlmostEqual(c["left"] * 2 + c["cssWidth"], width, delta=1, msg=where + ": centred")
            self.assertAlmostEqual(c["top"] * 2 + c["cssHeight"], height, delta=1, msg=where + ": centred")
            self.assertAlmostEqual(c["width"], c["cssWidth"] * scale, delta=scale, msg=where + ": sharp")

    def test_a_second_tab_waits_writing_nothing_and_plays_once_the_first_is_closed(self):
        self.chromium  # the browser; both tabs are its own, sharing its storage
        url = self.server.url(data_dir="tabs")  # from the splash, which counts each start
        first = browser.PageGame(self.chromium.new_tab(url))
        first.wait_for_drive()
        first.wait_scene("Home", 60)
        browser.wait_until("the first tab's start kept", lambda: first.drive(cmd="store").get("flushed"), 20)
        self.assertEqual(str(first.store().get("appStartedNumber")), "1")

        second_tab = self.chromium.new_tab(url)
        second = browser.PageGame(second_tab)
        second.wait_for_drive()
        self.assertEqual(second.scene(), "GameOpenElsewhere")
        first.drive(cmd="scene")  # the first plays on
        self.assertEqual(str(first.store().get("appStartedNumber")), "1", "the waiting tab counted a start")

        self.chromium.close_tab(first.browser)
        second_tab.devtools.wait_event("Page.loadEventFired", 30)  # it starts over by itself
        second.wait_for_drive()
        second.wait_scene("Home", 60)
        self.assertEqual(str(second.store().get("appStartedNumber")), "2", "one start each, read from the first")

    def test_a_real_touch_on_play_opens_the_map(self):
        self.start(data_dir="touch", scene="Home")
        self.game.wait_scene("Home", 30)
        browser.wait_until("the Play button on screen",
                           lambda: self.game.tree().get(PLAY, {}).get("active"), 20)
        self.game.drive(cmd="sounds")  # forget what played before the touch
        self.game.touch_object(PLAY)
        self.game.wait_scene("Map", 20)
        self.assertTrue(self.game.drive(cmd="sounds")["plays"], "the touch answered with no sound")

    def test_a_finished_stop_is_still_finished_after_a_reload(self):
        game = garden_bot.BrowserGame(webtest.web_dir(), self.folder, size="540x960", scale=1)
        try:
            garden_bot.open_map(game)
            garden_bot.enter_stop(game, 1, lambda *a: None)
            garden_bot.play_cleaning(game)
            self.assertEqual(game.cmd(cmd="store")["values"].get("Finished"), "1,")
            game.chromium.reload()
            game.page.wait_for_drive()
            values = game.cmd(cmd="store")["values"]
            self.assertEqual(values.get("Finished"), "1,")
            self.assertIn("2,", values.get("Unlocked", ""))
            self.assertEqual(game.scene(), "Splash")  # a new start, not the old page
        finally:
            game.close()

    def test_with_the_server_stopped_the_page_starts_again_from_its_worker(self):
        self.start(data_dir="offline", scene="Home")
        self.assertTrue(self.chromium.evaluate("gardenPwa.ready", timeout=120), "no service worker")
        self.game.wait_scene("Home", 30)
        self.server.stop()
        self.chromium.reload(timeout=90)
        self.game.wait_for_drive(90)
        self.game.wait_scene("Home", 30)
        browser.wait_until("the Play button on screen",
                           lambda: self.game.tree().get(PLAY, {}).get("active"), 20)
        self.game.touch_object(PLAY)
        self.game.wait_scene("Map", 20)

    def test_the_bot_plays_stops_one_to_six_in_the_page(self):
        out = subprocess.run([sys.executable, os.path.join(webtest.ROOT, "scripts", "bot", "garden_bot.py"),
                              "--browser", "--web-dir", webtest.web_dir(), "--stops", "1-6",
                              # a phone's screen at one device pixel per CSS pixel: the
                              # software renderer draws every stepped frame
                              "--size", "540x960", "--scale", "1",
                              "--out", os.path.join(self.folder, "bot")],
                             capture_output=True, text=True, timeout=1200)
        print(out.stdout + out.stderr, end="")
        self.assertEqual(out.returncode, 0)
        self.assertIn("6 stops played, 0 failed", out.stdout)


if __name__ == "__main__":
    webtest.main(needs_build=True)
