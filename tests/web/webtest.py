"""Shared pieces of the browser tests: where things are, a fixture build, and a
main that ends with one clear pass or fail line (ctest reads the exit code)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts", "bot"))

import browser  # noqa: E402  (the path above first)

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for these tests


def package(build_dir):
    """Runs the packaging script on a build folder; returns the version it printed."""
    out = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "web-package.py"), build_dir],
                         check=True, capture_output=True, text=True, timeout=120).stdout
    return out.strip().rsplit(" ", 1)[-1]


def fixture_build():
    """A small stand-in for build/web (tests/web/fixture) in a fresh temporary folder, packaged."""
    folder = tempfile.mkdtemp(prefix="garden-web-fixture-")
    shutil.copytree(os.path.join(ROOT, "tests", "web", "fixture"), folder, dirs_exist_ok=True)
    return folder


def web_dir():
    return os.environ.get("GARDEN_WEB_DIR", os.path.join(ROOT, "build", "web"))


def main(needs_build=False):
    """Runs the module's tests; without a page build they are skipped unless GARDEN_WEB_REQUIRED is set."""
    name = os.path.splitext(os.path.basename(sys.modules["__main__"].__file__))[0]
    if needs_build and not os.path.isfile(os.path.join(web_dir(), "index.html")):
        if os.environ.get("GARDEN_WEB_REQUIRED"):
            print("%s: FAIL: no page build in %s (scripts/build-web.sh makes it)" % (name, web_dir()))
            sys.exit(1)
        print("%s: SKIPPED: no page build in %s (scripts/build-web.sh makes it)" % (name, web_dir()))
        sys.exit(SKIPPED)
    result = unittest.main(module="__main__", exit=False, verbosity=2).result
    failed = len(result.failures) + len(result.errors)
    print("%s: %s: %d passed, %d failed" % (name, "FAIL" if failed or not result.wasSuccessful() else "PASS",
                                            result.testsRun - failed - len(result.skipped), failed), flush=True)
    sys.exit(0 if result.wasSuccessful() else 1)
