#!/usr/bin/env python3
"""The service worker in headless Chromium, on a small stand-in page: after one
visit the page and its files come with no server; a new build replaces the
old cache in one step; what is not part of the build still goes to the network."""

import os
import shutil
import tempfile
import unittest

import webtest
from webtest import browser


# Asks for the build's worker again and resolves to how the new one ended:
# "activated", or "redundant" when its install failed.
NEW_WORKER_ENDS = """navigator.serviceWorker.getRegistration().then((r) => r.update().catch(() => 0).then(() =>
  new Promise((resolve) => {
    const w = r.installing || r.waiting;
    if (!w) return resolve("no new worker");
    const seen = () => { if (w.state === "redundant" || w.state === "activated") resolve(w.state); };
    w.addEventListener("statechange", seen);
    seen();
  })))"""


class TheOfflineCopy(unittest.TestCase):
    def setUp(self):
        self.folder = webtest.fixture_build()
        self.version = webtest.package(self.folder)
        self.server = browser.Server(self.folder)
        self.log = tempfile.NamedTemporaryFile(prefix="garden-chromium-", suffix=".log", delete=False).name
        self.chromium = browser.Chromium(log=self.log)

    def tearDown(self):
        self.chromium.close()
        self.server.stop()
        shutil.rmtree(self.folder, ignore_errors=True)
        os.unlink(self.log)

    def visit(self, server=None):
        self.chromium.open((server or self.server).url(seed=7))
        return self.chromium.evaluate("gardenPwa.ready", timeout=60)

    def test_after_one_visit_the_page_starts_with_the_server_stopped(self):
        self.assertEqual(self.visit(), self.version)
        self.server.stop()
        self.chromium.reload()
        self.assertTrue(self.chromium.evaluate("navigator.serviceWorker.controller !== null"))
        self.assertEqual(self.chromium.evaluate("window.fixtureData"), "first build\n")
        self.assertEqual(self.chromium.evaluate("gardenPwa.version()"), self.version)

    def test_a_new_build_replaces_the_old_cache_in_one_step(self):
        self.assertEqual(self.visit(), self.version)
        with open(os.path.join(self.folder, "garden.data"), "w") as f:
            f.write("second build\n")
        second = webtest.package(self.folder)
        self.assertNotEqual(second, self.version)
        self.chromium.reload()  # a visit checks for a new worker
        browser.wait_until("only the new build's cache",
                           lambda: self.chromium.evaluate("caches.keys()") == ["garden-" + second], 60)
        self.server.stop()
        self.chromium.reload()
        self.assertEqual(self.chromium.evaluate("window.fixtureData"), "second build\n")
        self.assertEqual(self.chromium.evaluate("gardenPwa.version()"), second)

    def test_a_build_that_cannot_be_fetched_whole_leaves_the_old_one_playing(self):
        self.assertEqual(self.visit(), self.version)
        with open(os.path.join(self.folder, "garden.data"), "w") as f:
            f.write("second build\n")
        webtest.package(self.folder)
        os.unlink(os.path.join(self.folder, "pwa.js"))  # one listed file missing: the new install fails
        self.assertEqual(self.chromium.evaluate(NEW_WORKER_ENDS), "redundant")
        self.assertEqual(self.chromium.evaluate("caches.keys()"), ["garden-" + self.version])
        self.server.stop()
        self.chromium.reload()
        self.assertEqual(self.chromium.evaluate("window.fixtureData"), "first build\n")

    def test_what_is_not_part_of_the_build_goes_to_the_network(self):
        self.visit()
        extra = os.path.join(self.folder, "probe.txt")
        fetch = "fetch('probe.txt?x=' + Math.random()).then(r => r.text()).catch(() => 'unreachable')"
        for text in ("one", "two"):
            with open(extra, "w") as f:
                f.write(text)
            self.assertEqual(self.chromium.evaluate(fetch), text)
        self.server.stop()
        self.assertEqual(self.chromium.evaluate(fetch), "unreachable")


if __name__ == "__main__":
    webtest.main()
