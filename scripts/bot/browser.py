"""The game's page in Debian's headless Chromium, for the browser tests, the bot's
browser mode and the web bench.

- `Server`: serves a build folder (build/web) on 127.0.0.1 from a thread, until stopped.
- `Chromium`: one headless browser with a temporary profile, driven over the
  DevTools protocol through a websocket (Debian's python3-websocket).
- `PageGame`: the game in that browser's page: `window.gardenDrive` commands,
  real touches at canvas points, screenshots.

Everything is loopback only and every wait is bounded; `close()` stops the
browser and deletes its profile.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

try:
    import websocket
except ImportError:  # an interpreter other than Debian's (pyenv, a venv) still finds Debian's package
    sys.path.append("/usr/lib/python3/dist-packages")
    try:
        import websocket
    except ImportError:
        sys.exit("browser: the websocket client is missing (Debian package python3-websocket; "
                 "scripts/install-deps.sh installs it)")


class BrowserError(RuntimeError):
    pass


def wait_until(what, condition, timeout, poll=0.1):
    """Calls condition until it returns something true, at most timeout seconds; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise BrowserError("waited %.0f s for %s" % (timeout, what))
        time.sleep(poll)


# ---------------------------------------------------------------- the server

class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{
        ".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
        ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml"})

    def send_head(self):
        # Always the file as it is now: the tests rewrite a build within the
        # second it was served, and Last-Modified counts whole seconds, so an
        # If-Modified-Since answer of 304 would hand back the older file.
        del self.headers["If-Modified-Since"]
        return super().send_head()

    def end_headers(self):
        # Every visit asks again, so what the page gets offline is the service
        # worker's doing, not the HTTP cache's.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        self.server.requests.append(self.path)


class Server:
    """A build folder served on 127.0.0.1 at a free port; `stop()` closes the port."""

    def __init__(self, directory, handler=None):
        """`handler`: a subclass of the plain handler, for headers of its own."""
        if not os.path.isfile(os.path.join(directory, "index.html")):
            raise BrowserError("%s has no index.html; build the page first (scripts/build-web.sh)" % directory)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                     functools.partial(handler or _Handler, directory=directory))
        self.httpd.daemon_threads = True
        self.httpd.requests = []
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, name="garden-web-server", daemon=True)
        self.thread.start()

    def url(self, path="index.html", **query):
        """The page's address; a query value of True is a bare flag (`drive`)."""
        parts = [k.replace("_", "-") if v is True else "%s=%s" % (k.replace("_", "-"), urllib.parse.quote(str(v)))
                 for k, v in query.items() if v is not None and v is not False]
        return "http://127.0.0.1:%d/%s%s" % (self.port, path, "?" + "&".join(parts) if parts else "")

    @property
    def requests(self):
        return list(self.httpd.requests)

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.thread.join(timeout=10)
            self.httpd = None


# ---------------------------------------------------------------- the browser

class _DevTools:
    """One DevTools protocol session over a websocket: commands by id, events kept until asked for."""

    def __init__(self, ws_url, console):
        self.ws = websocket.create_connection(ws_url, timeout=30, suppress_origin=True)
        self.last_id = 0
        self.events = []
        self.console = console

    def _receive(self, deadline):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise BrowserError("the browser did not answer in time")
        self.ws.settimeout(remaining)
        try:
            message = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            raise BrowserError("the browser did not answer in time")
        except (websocket.WebSocketException, OSError) as e:
            raise BrowserError("the browser closed the connection: %s" % e)
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            args = message["params"].get("args", [])
            self.console.write(" ".join(str(a.get("value", a.get("description", ""))) for a in args) + "\n")
            self.console.flush()
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.write("exception: %s\n" % details.get("exception", {}).get("description", details.get("text")))
            self.console.flush()
        elif method:
            self.events.append(message)
            del self.events[:-200]
        return message

    def send(self, method, timeout=60, **params):
        self.last_id += 1
        wanted = self.last_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while True:
            message = self._receive(deadline)
            if message.get("id") == wanted:
                if "error" in message:
                    raise BrowserError("%s: %s" % (method, message["error"].get("message")))
                return message.get("result", {})

    def wait_event(self, method, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event["method"] == method:
                    del self.events[i]
                    return event["params"]
            self._receive(deadline)

    def close(self):
        try:
            self.ws.close()
        except (websocket.WebSocketException, OSError):
            pass


def _die_with_parent():
    """In the browser's process before it starts: it is killed when the process that
    started it ends, however that ends (a test runner's timeout kills without asking)."""
    try:
        import ctypes
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


class Tab:
    """One page of the browser over its own DevTools session: navigation,
    page expressions, touches and screenshots."""

    def __init__(self, devtools, width, height, scale):
        self.devtools = devtools
        self.width, self.height, self.scale = width, height, scale

    def send(self, method, timeout=60, **params):
        return self.devtools.send(method, timeout=timeout, **params)

    def set_size(self, width, height, scale=1):
        self.width, self.height, self.scale = width, height, scale
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def open(self, url, timeout=60):
        """Navigates and waits for the page's load event."""
        self.devtools.events.clear()
        answer = self.send("Page.navigate", url=url, timeout=timeout)
        if answer.get("errorText"):
            raise BrowserError("%s: %s" % (url, answer["errorText"]))
        self.devtools.wait_event("Page.loadEventFired", timeout)

    def reload(self, timeout=60):
        self.devtools.events.clear()
        self.send("Page.reload", ignoreCache=False)
        self.devtools.wait_event("Page.loadEventFired", timeout)

    def evaluate(self, expression, timeout=60):
        """The value of a page expression; a promise is waited for."""
        answer = self.send("Runtime.evaluate", timeout=timeout, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in answer:
            details = answer["exceptionDetails"]
            raise BrowserError("page: %s" % details.get("exception", {}).get("description", details.get("text")))
        return answer["result"].get("value")

    def touch(self, x, y, hold=0.08):
        """A one-finger tap at page point (x, y), held `hold` seconds."""
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        time.sleep(hold)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return path


class Chromium(Tab):
    """Debian's Chromium, headless, with a fresh temporary profile and one page.

    The page's viewport is width x height CSS pixels at `scale` device pixels
    each, a touch screen like a tablet's. `log` names a file for the browser's
    own output and the page's console lines."""

    def __init__(self, width=540, height=960, scale=1, log=None, exe=None):
        exe = exe or shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise BrowserError("chromium is missing (Debian package chromium; scripts/install-deps.sh installs it)")
        self.profile = tempfile.mkdtemp(prefix="garden-chromium-")
        self.log = open(log or os.devnull, "a")
        args = [exe, "--headless=new", "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-default-apps", "--disable-extensions",
                "--no-pings", "--mute-audio", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses its sandbox to root
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                     start_new_session=True, preexec_fn=_die_with_parent)
        self.devtools = None
        try:
            port_file = os.path.join(self.profile, "DevToolsActivePort")
            port = wait_until("the browser's DevTools port", lambda: self._read_port(port_file), 60)
            self.port = port
            targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port, timeout=30))
            page = next(t for t in targets if t.get("type") == "page")
            self.devtools = _DevTools(page["webSocketDebuggerUrl"], self.log)
            self.send("Page.enable")
            self.send("Runtime.enable")
            self.set_size(width, height, scale)
        except BaseException:
            self.close()
            raise

    def _read_port(self, port_file):
        if self.proc.poll() is not None:
            raise BrowserError("chromium stopped at start (exit %s)" % self.proc.returncode)
        try:
            with open(port_file) as f:
                return f.readline().strip() or None
        except OSError:
            return None

    def new_tab(self, url, timeout=60):
        """Another tab of this browser at `url` (the same profile: the same
        storage and locks), its load waited for; `close_tab` closes it."""
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        listed = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % self.port, timeout=30))
        page = next(t for t in listed if t.get("id") == target)
        tab = Tab(_DevTools(page["webSocketDebuggerUrl"], self.log), self.width, self.height, self.scale)
        tab.target = target
        tab.send("Page.enable")
        tab.send("Runtime.enable")
        tab.set_size(self.width, self.height, self.scale)
        tab.open(url, timeout)
        return tab

    def close_tab(self, tab):
        """Closes a tab of `new_tab`, as a child closing it would: the page is gone."""
        tab.devtools.close()
        self.send("Target.closeTarget", targetId=tab.target)

    def close(self):
        if self.devtools:
            try:
                self.devtools.send("Browser.close", timeout=10)
            except BrowserError:
                pass
            self.devtools.close()
            self.devtools = None
        if self.proc.poll() is None:
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)  # the browser's own process group only
                self.proc.wait(timeout=10)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


# ---------------------------------------------------------------- the game in the page

# True once the game answers drive commands; false after a second without.
READY = """(() => {
  if (typeof window.gardenDrive !== "function") return false;
  if (!window.gardenPage || !window.gardenPage.ready) return true;
  return Promise.race([window.gardenPage.ready.then(() => true),
                       new Promise((resolve) => setTimeout(() => resolve(false), 1000))]);
})()"""


class PageGame:
    """The game running in a Chromium page, seen and touched as a player would."""

    def __init__(self, browser):
        self.browser = browser

    def start(self, url, timeout=90):
        """Opens the page and waits until the game answers `gardenDrive`."""
        self.browser.open(url, timeout)
        self.wait_for_drive(timeout)

    def wait_for_drive(self, timeout=90):
        """Until the game has started and answers; the page's own promise of that where it has one."""
        wait_until("the game to answer gardenDrive", lambda: self.browser.evaluate(READY, timeout=30), timeout,
                   poll=0.05)

    def drive(self, **command):
        """One drive command; its answer, refused ones raising."""
        line = json.dumps(command)
        # A page that answers nothing in this time is stuck: a steady frame takes
        # milliseconds, so a step is given a tenth of a second a frame.
        frames = command.get("frames", 0) if command.get("cmd") in ("step", "drag") else 0
        frames += command.get("seconds", 0) * 60 if command.get("cmd") == "step" else 0
        answer = self.browser.evaluate("Promise.resolve(window.gardenDrive(%s)).then(String)" % json.dumps(line),
                                       timeout=60 + 0.1 * frames)
        answer = json.loads(answer)
        if not answer.get("ok"):
            raise BrowserError("%s: %s" % (line, answer.get("error")))
        return answer

    def scene(self):
        return self.drive(cmd="scene")["scene"]

    def wait_scene(self, name, timeout=60):
        seen = []

        def there():
            seen[:] = [self.scene()]
            return seen[0] == name
        try:
            return wait_until("scene %s" % name, there, timeout, poll=0.1)
        except BrowserError:
            raise BrowserError("waited %.0f s for scene %s; the page shows %s" % (timeout, name, seen[0] if seen else "?"))

    def tree(self):
        return {o["path"]: o for o in self.drive(cmd="tree")["objects"]}

    def store(self):
        return self.drive(cmd="store")["values"]

    def canvas(self):
        """The canvas: its drawing size and its rectangle on the page."""
        return self.browser.evaluate("""(() => {
            const c = (window.Module && Module.canvas) || document.querySelector('canvas');
            const r = c.getBoundingClientRect();
            return {width: c.width, height: c.height, left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height};
        })()""")

    def page_point(self, x, y):
        """A screen point of the game (canvas drawing pixels) as a page point."""
        c = self.canvas()
        return c["left"] + x * c["cssWidth"] / c["width"], c["top"] + y * c["cssHeight"] / c["height"]

    def touch_object(self, path):
        """A real touch at the centre of an object's drawn rectangle."""
        o = self.tree().get(path)
        if not o or not o.get("active") or "screen" not in o:
            raise BrowserError("%s is not on screen" % path)
        r = o["screen"]
        self.browser.touch(*self.page_point(r["x"] + r["w"] / 2, r["y"] + r["h"] / 2))
