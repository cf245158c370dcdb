#!/usr/bin/env python3
"""The packaging script on a small build folder: the manifest, the icons and the
service worker's list and version."""

import json
import os
import re
import shutil
import struct
import unittest

import webtest


def worker_list(folder):
    with open(os.path.join(folder, "sw.js")) as f:
        text = f.read()
    version = re.search(r'const VERSION = "([0-9a-f]+)";', text).group(1)
    files = json.loads(re.search(r"const FILES = (\[.*\]);", text).group(1))
    return version, files


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class PackagingABuild(unittest.TestCase):
    def setUp(self):
        self.folder = webtest.fixture_build()
        self.version = webtest.package(self.folder)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_the_worker_lists_every_file_of_the_build_but_itself(self):
        version, files = worker_list(self.folder)
        on_disk = sorted(os.path.relpath(os.path.join(d, n), self.folder).replace(os.sep, "/")
                         for d, _, names in os.walk(self.folder) for n in names)
        self.assertEqual(version, self.version)
        self.assertEqual(files, [f for f in on_disk if f != "sw.js"])
        for needed in ("index.html", "garden.data", "pwa.js", "manifest.webmanifest", "icons/icon-512.png"):
            self.assertIn(needed, files)

    def test_every_file_the_page_links_is_part_of_the_build(self):
        with open(os.path.join(webtest.ROOT, "web", "shell.html")) as f:
            links = re.findall(r'<link [^>]*href="([^"]+)"', f.read())
        self.assertIn("icons/icon-180.png", links)  # the home-screen icon tablets ask for
        _, files = worker_list(self.folder)
        for link in links:
            self.assertIn(link, files)

    def test_the_manifest_makes_a_portrait_full_screen_app_with_drawn_icons(self):
        with open(os.path.join(self.folder, "manifest.webmanifest")) as f:
            manifest = json.load(f)
        self.assertEqual(manifest["name"], "Happy Garden")
        self.assertEqual(manifest["orientation"], "portrait")
        self.assertIn(manifest["display"], ("fullscreen", "standalone"))
        self.assertRegex(manifest["theme_color"], r"^#[0-9a-f]{6}$")
        self.assertEqual(manifest["start_url"], "./index.html")
        sizes = set()
        for icon in manifest["icons"]:
            path = os.path.join(self.folder, icon["src"])
            self.assertTrue(os.path.isfile(path), icon["src"])
            if icon["type"] == "image/png":
                w, h = png_size(path)
                self.assertEqual("%dx%d" % (w, h), icon["sizes"])
                sizes.add(w)
        self.assertTrue({192, 512} <= sizes, sizes)
        self.assertGreaterEqual(len(sizes), 4)

    def test_the_same_files_give_the_same_version(self):
        self.assertEqual(webtest.package(self.folder), self.version)

    def test_any_changed_added_or_renamed_file_gives_a_new_version(self):
        seen = {self.version}
        data = os.path.join(self.folder, "garden.data")
        with open(data, "a") as f:
            f.write("a changed level\n")
        seen.add(webtest.package(self.folder))
        with open(os.path.join(self.folder, "extra.js"), "w") as f:
            f.write("// new\n")
        seen.add(webtest.package(self.folder))
        self.assertIn("extra.js", worker_list(self.folder)[1])
        os.rename(data, os.path.join(self.folder, "garden2.data"))
        seen.add(webtest.package(self.folder))
        self.assertEqual(len(seen), 4)

    def test_a_folder_without_a_page_is_refused_with_a_reason(self):
        empty = os.path.join(self.folder, "empty")
        os.mkdir(empty)
        with self.assertRaises(Exception) as caught:
            webtest.package(empty)
        self.assertIn("no index.html", caught.exception.stderr)
        self.assertFalse(os.path.exists(os.path.join(empty, "sw.js")))


if __name__ == "__main__":
    webtest.main()
