#!/usr/bin/env python3
"""Makes a browser build installable and playable offline:

    python3 scripts/web-package.py build/web

writes into the build folder the web app manifest (manifest.webmanifest), the
game's icons rasterised from web/icon.svg in several sizes (icons/), the page's
helper web/pwa.js and the service worker (sw.js, from the web/sw.js template)
with the list of every file of the build and a version that is a digest of
their content. Run it again after anything in the folder changes; the same
files give the same version, so an unchanged build is not fetched again.
"""

import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB = os.path.join(ROOT, "web")

# 180 is the size a tablet's home screen asks for by the page's touch-icon link.
ICON_SIZES = (48, 72, 96, 128, 144, 180, 192, 256, 384, 512)
# The sky of the game's scenes: the launcher's splash and the browser's bars.
THEME_COLOUR = "#6ec9ff"
WORKER = "sw.js"


def write_whole(path, data):
    """Writes a file whole or not at all (a half-written worker would break the page)."""
    part = path + ".part"
    with open(part, "wb") as out:
        out.write(data)
    os.replace(part, path)


def draw_icons(out_dir):
    """The icon at each size through librsvg's rasteriser; returns the manifest's entries."""
    tool = shutil.which("rsvg-convert")
    if not tool:
        sys.exit("web-package: rsvg-convert is missing (Debian package librsvg2-bin; scripts/install-deps.sh installs it)")
    icons_dir = os.path.join(out_dir, "icons")
    os.makedirs(icons_dir, exist_ok=True)
    source = os.path.join(WEB, "icon.svg")
    shutil.copyfile(source, os.path.join(icons_dir, "icon.svg"))
    entries = []
    for size in ICON_SIZES:
        name = "icons/icon-%d.png" % size
        subprocess.run([tool, "-w", str(size), "-h", str(size), "-o", os.path.join(out_dir, name), source], check=True)
        entries.append({"src": name, "sizes": "%dx%d" % (size, size), "type": "image/png", "purpose": "any"})
    # The picture fills its square and keeps the flower in the middle, so the
    # large ones also serve launchers that cut icons to their own shape.
    for size in (192, 512):
        entries.append({"src": "icons/icon-%d.png" % size, "sizes": "%dx%d" % (size, size), "type": "image/png",
                        "purpose": "maskable"})
    entries.append({"src": "icons/icon.svg", "sizes": "any", "type": "image/svg+xml", "purpose": "any"})
    return entries


def manifest(icons):
    return {
        "name": "Happy Garden",
        "short_name": "Happy Garden",
        "description": "A gardening game for young children.",
        "lang": "en",
        "start_url": "./index.html",
        "scope": "./",
        "id": "./index.html",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "background_color": THEME_COLOUR,
        "theme_color": THEME_COLOUR,
        "icons": icons,
    }


def build_files(out_dir):
    """Every file of the build, as paths relative to it, but the worker itself."""
    files = []
    for folder, dirs, names in os.walk(out_dir):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in names:
            if name.startswith(".") or name.endswith(".part"):
                continue
            rel = os.path.relpath(os.path.join(folder, name), out_dir).replace(os.sep, "/")
            if rel != WORKER:
                files.append(rel)
    return sorted(files)


def content_version(out_dir, files):
    """A digest of every file's name and content: any change makes a new version."""
    digest = hashlib.sha256()
    for rel in files:
        with open(os.path.join(out_dir, rel), "rb") as f:
            digest.update(rel.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    return digest.hexdigest()[:16]


def package(out_dir):
    if not os.path.isfile(os.path.join(out_dir, "index.html")):
        sys.exit("web-package: %s has no index.html; build the page first (scripts/build-web.sh)" % out_dir)
    icons = draw_icons(out_dir)
    write_whole(os.path.join(out_dir, "manifest.webmanifest"),
                (json.dumps(manifest(icons), indent=1) + "\n").encode())
    shutil.copyfile(os.path.join(WEB, "pwa.js"), os.path.join(out_dir, "pwa.js"))
    files = build_files(out_dir)
    version = content_version(out_dir, files)
    with open(os.path.join(WEB, "sw.js")) as f:
        template = f.read()
    for mark in ("@VERSION@", "@FILES@"):
        if mark not in template:
            sys.exit("web-package: web/sw.js lost its %s mark" % mark)
    worker = template.replace("@VERSION@", version).replace("@FILES@", json.dumps(files))
    write_whole(os.path.join(out_dir, WORKER), worker.encode())
    size = sum(os.path.getsize(os.path.join(out_dir, rel)) for rel in files + [WORKER])
    print("web-package: %s: %d files, %.1f MB, version %s" % (out_dir, len(files) + 1, size / 1e6, version))
    return version


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir", nargs="?", default=os.path.join(ROOT, "build", "web"))
    package(os.path.abspath(parser.parse_args().build_dir))


if __name__ == "__main__":
    main()
