"""Drives the real program on the test desktop from outside, as a user or a screen reader would.

Windows, their stacking, focus, states and sizes come from the window manager and the X server
(xprop, xwininfo); buttons and fields from the accessibility bus (pyatspi); keys and clicks go
through the X server's test extension (xdotool); the browser pages are read over the browser's
remote debugging protocol. desktop.sh prepares the display, the buses and the window manager.
"""

import json
import os
import shutil
import signal
import socket
import sqlite3
import subprocess
import tempfile
import time
import unittest
import urllib.request

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
import websocket  # noqa: E402
from Xlib import X, display as xdisplay, protocol  # noqa: E402

MAIN_TITLE = "明途题苑"
POLL = 0.1


class Timeout(AssertionError):
    pass


def wait_for(condition, timeout, expected, describe=None):
    """Polls condition until it returns a true value and returns that value.

    On time-out fails with what was expected and, from describe, what the desktop showed."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # a window may vanish between two reads
            last_error = error
        if time.monotonic() > deadline:
            break
        time.sleep(POLL)
    message = f"expected within {timeout:g} s: {expected}"
    if last_error is not None:
        message += f"\nlast error while looking: {last_error!r}"
    if describe is not None:
        message += "\n" + describe()
    raise Timeout(message)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


# ---------------------------------------------------------------------------------------------
# The X server and the window manager


class XWindow:
    """A top-level window as the window manager (or, without one, the X server) sees it."""

    def __init__(self, wid, title, wm_class, x, y, width, height, states, frame, transient_for):
        self.id = wid
        self.title = title
        self.wm_class = wm_class
        self.x, self.y, self.width, self.height = x, y, width, height
        self.states = states
        self.frame = frame  # left, right, top, bottom decoration of the window manager
        self.transient_for = transient_for

    @property
    def outer(self):
        """The window's rectangle with the window manager's decoration."""
        left, right, top, bottom = self.frame
        return (self.x - left, self.y - top, self.width + left + right,
                self.height + top + bottom)

    def __repr__(self):
        text = f'{self.id:#x} "{self.title}" {self.width}x{self.height}+{self.x}+{self.y}'
        if any(self.frame):
            ox, oy, ow, oh = self.outer
            text += f" (with frame {ow}x{oh}+{ox}+{oy})"
        if self.states:
            text += " [" + " ".join(s.replace("_NET_WM_STATE_", "") for s in self.states) + "]"
        if self.transient_for:
            text += f" transient for {self.transient_for:#x}"
        return text


class Desktop:
    def __init__(self):
        self.display = xdisplay.Display()
        self.root = self.display.screen().root
        self.window_manager = os.environ.get("E2E_WINDOW_MANAGER", "openbox") != "none"
        self.screen_width = self.display.screen().width_in_pixels
        self.screen_height = self.display.screen().height_in_pixels

    # --- reading -------------------------------------------------------------------------

    def _prop(self, wid, name):
        out = subprocess.run(["xprop", "-id", hex(wid), name], capture_output=True,
                             text=True).stdout.strip()
        if "=" in out:
            return out.split("=", 1)[1].strip()
        if "#" in out:
            return out.split("#", 1)[1].strip()
        return None

    def _root_prop(self, name):
        out = subprocess.run(["xprop", "-root", name], capture_output=True,
                             text=True).stdout.strip()
        if "#" in out:
            return out.split("#", 1)[1].strip()
        if "=" in out:
            return out.split("=", 1)[1].strip()
        return None

    def window(self, wid):
        """Reads one window; None when it is gone or not mapped."""
        info = subprocess.run(["xwininfo", "-id", hex(wid)], capture_output=True, text=True)
        if info.returncode != 0:
            return None
        fields = {}
        for line in info.stdout.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                fields[key.strip()] = value.strip()
        if fields.get("Map State") != "IsViewable":
            return None
        title = self._prop(wid, "_NET_WM_NAME") or self._prop(wid, "WM_NAME") or ""
        title = title.strip('"')
        wm_class = (self._prop(wid, "WM_CLASS") or "").replace('"', "")
        states = [s.strip() for s in (self._prop(wid, "_NET_WM_STATE") or "").split(",")
                  if s.strip()]
        frame = (0, 0, 0, 0)
        extents = self._prop(wid, "_NET_FRAME_EXTENTS")
        if extents:
            frame = tuple(int(v) for v in extents.split(","))
        transient = self._prop(wid, "WM_TRANSIENT_FOR")
        transient_for = int(transient, 16) if transient and transient.startswith("0x") else 0
        return XWindow(wid, title, wm_class, int(fields["Absolute upper-left X"]),
                       int(fields["Absolute upper-left Y"]), int(fields["Width"]),
                       int(fields["Height"]), states, frame, transient_for)

    def stacking(self):
        """The program's mapped top-level windows, bottom first."""
        if self.window_manager:
            listed = self._root_prop("_NET_CLIENT_LIST_STACKING") or ""
            ids = [int(w.strip(), 16) for w in listed.split(",") if w.strip().startswith("0x")]
        else:
            # Without a window manager the root's children are the top-level windows, and
            # the server lists them in stacking order, bottom first.
            ids = [child.id for child in self.root.query_tree().children]
        windows = []
        for wid in ids:
            w = self.window(wid)
            if w is not None and w.wm_class.startswith("mingtu"):
                windows.append(w)
        return windows

    def titles(self):
        return [w.title for w in self.stacking()]

    def top(self):
        windows = self.stacking()
        return windows[-1] if windows else None

    def find(self, title):
        """The topmost mapped window with this title, or None."""
        for w in reversed(self.stacking()):
            if w.title == title:
                return w
        return None

    def active(self):
        """The window that has the focus: the window manager's active window or, without
        one, the top-level window that holds the X input focus."""
        if self.window_manager:
            value = self._root_prop("_NET_ACTIVE_WINDOW")
            if not value or not value.startswith("0x") or int(value, 16) == 0:
                return None
            return self.window(int(value, 16))
        focus = self.display.get_input_focus().focus
        if not hasattr(focus, "id"):
            return None
        wid = focus.id
        while True:
            tree = self.display.create_resource_object("window", wid).query_tree()
            if tree.parent.id == self.root.id or tree.parent.id == 0:
                break
            wid = tree.parent.id
        return self.window(wid)

    def work_area(self):
        """The part of the screen a maximised window may take."""
        if self.window_manager:
            value = self._root_prop("_NET_WORKAREA")
            if value:
                x, y, w, h = (int(v) for v in value.split(",")[:4])
                return (x, y, w, h)
        return (0, 0, self.screen_width, self.screen_height)

    def inside_work_area(self, window):
        """True when the window with its frame lies wholly inside the work area."""
        if window is None:
            return False
        x, y, width, height = window.outer
        ax, ay, aw, ah = self.work_area()
        return x >= ax and y >= ay and x + width <= ax + aw and y + height <= ay + ah

    def covers_screen(self, window):
        """True when the window with its frame takes the whole available area of the screen.
        Judged by the geometry alone: without a window manager a maximised state is only a
        property the program wrote on its own window."""
        if window is None:
            return False
        area = self.work_area()
        full = (0, 0, self.screen_width, self.screen_height)
        return window.outer == area or window.outer == full

    def describe(self):
        """What the desktop shows, for a failure message."""
        lines = [f"screen {self.screen_width}x{self.screen_height}, "
                 f"work area {self.work_area()}, window manager: "
                 f"{'openbox' if self.window_manager else 'none'}",
                 "stacking, bottom to top:"]
        try:
            for w in self.stacking():
                lines.append(f"  {w!r}")
            lines.append(f"active: {self.active()!r}")
        except Exception as error:
            lines.append(f"  (could not read: {error!r})")
        return "\n".join(lines)

    # --- acting --------------------------------------------------------------------------

    def key(self, *keys):
        run("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, text):
        run("xdotool", "type", "--delay", "30", text)

    def click(self, x, y):
        run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def close(self, window):
        """Closes a window as its close box does: through the window manager, or without one
        by the delete request a window manager would send."""
        d = self.display
        target = d.create_resource_object("window", window.id)
        if self.window_manager:
            event = protocol.event.ClientMessage(
                window=target, client_type=d.intern_atom("_NET_CLOSE_WINDOW"),
                data=(32, [int(time.time()) & 0xFFFFFFFF, 2, 0, 0, 0]))
            self.root.send_event(event, event_mask=X.SubstructureRedirectMask |
                                 X.SubstructureNotifyMask)
        else:
            event = protocol.event.ClientMessage(
                window=target, client_type=d.intern_atom("WM_PROTOCOLS"),
                data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
            target.send_event(event)
        d.flush()

    def screenshot(self, name):
        folder = os.environ.get("MINGTU_E2E_SCREENSHOTS") or tempfile.gettempdir()
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name + ".png")
        subprocess.run(["import", "-window", "root", path], check=False, capture_output=True)
        return path


# ---------------------------------------------------------------------------------------------
# The accessibility bus


def _showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


# The program's scale on a dense desktop (QT_SCALE_FACTOR): the accessibility bus gives places
# and sizes in the program's pixels, the X server and xdotool in the screen's. Rounding leaves
# them a pixel apart at a fractional scale.
SCALE = float(os.environ.get("QT_SCALE_FACTOR") or 1)
SCALE_SLACK = 0 if SCALE == 1 else 1


def extents(acc):
    """An object's rectangle in the screen's pixels."""
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return tuple(round(v * SCALE) for v in (e.x, e.y, e.width, e.height))


def same_place(a, b):
    return b is not None and all(abs(p - q) <= SCALE_SLACK for p, q in zip(a, b))


def centre(acc):
    x, y, w, h = extents(acc)
    return (x + w // 2, y + h // 2)


def descendants(acc, depth=0):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        if depth < 14:
            yield from descendants(child, depth + 1)


class Accessibility:
    """The program as a screen reader sees it."""

    def __init__(self, pid):
        self.pid = pid

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    app.clear_cache()
                    return app
            except Exception:
                continue
        return None

    def windows(self):
        app = self.application()
        if app is None:
            return []
        return [w for w in (app.getChildAtIndex(i) for i in range(app.childCount))
                if w is not None and _showing(w)]

    def window(self, title):
        for w in self.windows():
            if w.name == title:
                return w
        return None

    def window_with_text(self, text):
        """The shown window holding a label with this text (message boxes)."""
        for w in self.windows():
            for acc in descendants(w):
                if acc.name == text and acc.getRole() == pyatspi.ROLE_LABEL:
                    return w
        return None

    def find(self, window, role, name):
        for acc in descendants(window):
            if acc.getRole() == role and acc.name == name and _showing(acc):
                return acc
        return None

    def window_holding(self, window_title, role, name):
        """The shown window of that title holding a shown element of that role and name."""
        for window in self.windows():
            if window.name == window_title and self.find(window, role, name) is not None:
                return window
        return None

    def button(self, window_title, name):
        # Notices carry the main window's title: look through every window of that title.
        for window in self.windows():
            if window.name == window_title:
                button = self.find(window, pyatspi.ROLE_PUSH_BUTTON, name)
                if button is not None:
                    return button
        return None

    def button_named_from(self, prefix):
        """A shown push button of any window whose name begins with prefix (a link whose
        caption carries a figure or a name), or None."""
        for window in self.windows():
            for acc in descendants(window):
                if (acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                        (acc.name or "").startswith(prefix) and _showing(acc)):
                    return acc
        return None

    def web_view(self, window_title):
        """The browser view inside a window: the container of its web document."""
        for window in self.windows():
            if window.name != window_title:
                continue
            for acc in descendants(window):
                for i in range(acc.childCount):
                    child = acc.getChildAtIndex(i)
                    if child is not None and child.getRole() == pyatspi.ROLE_DOCUMENT_WEB:
                        return acc
        return None


# ---------------------------------------------------------------------------------------------
# The browser pages


class Pages:
    def __init__(self, port):
        self.port = port

    def list(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json", timeout=5) as r:
            return [p for p in json.load(r) if p.get("type") == "page"]

    def evaluate(self, page, expression):
        ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=10)
        try:
            ws.send(json.dumps({"id": 1, "method": "Runtime.evaluate",
                                "params": {"expression": expression, "returnByValue": True}}))
            while True:
                message = json.loads(ws.recv())
                if message.get("id") == 1:
                    break
        finally:
            ws.close()
        result = message.get("result", {})
        if "exceptionDetails" in result:
            raise RuntimeError(f"page script failed: {result['exceptionDetails']}")
        return result.get("result", {}).get("value")

    def find(self, expression):
        """The first page on which expression yields a true value, with that value."""
        for page in self.list():
            try:
                value = self.evaluate(page, expression)
            except Exception:
                continue
            if value:
                return page, value
        return None

    def inputs(self, page):
        """Every input element of a page: id, type, name, value and check mark."""
        return self.evaluate(page, "Array.from(document.querySelectorAll('input')).map(e => "
                             "({id: e.id, type: e.type, name: e.name, value: e.value, "
                             "checked: e.checked}))")


# ---------------------------------------------------------------------------------------------
# The program


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _descendant_pids(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


class Program:
    """A run of the real program from a scratch copy of the program folder."""

    def __init__(self, environment=None, prepare=None):
        """environment: variables added to the program's; prepare: called with the copied
        program folder before the program starts."""
        source = os.environ.get("MINGTU_PROGRAM_DIR")
        if not source or not os.path.isdir(source):
            raise unittest.SkipTest(f"no built program folder {source!r}")
        _wait_for_finished_build(source)
        self.scratch = tempfile.mkdtemp(prefix="mingtu-e2e-program.")
        self.folder = os.path.join(self.scratch, "program")
        shutil.copytree(source, self.folder, symlinks=True)
        self.bank = os.path.join(self.folder, "Data", "med.mdb")
        self.port = free_port()
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        env.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QTWEBENGINE_REMOTE_DEBUGGING": f"127.0.0.1:{self.port}",
            "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu",
            "QT_LOGGING_RULES": "qt.webenginecontext.debug=false",
            # No service of the maker is reached: port 9 on loopback refuses at once.
            "MINGTU_UPDATE_SERVER": "127.0.0.1:9",
            "MINGTU_FEEDBACK_SERVER": "127.0.0.1:9",
            "MINGTU_MAKER_HOST": "127.0.0.1:9",
        })
        env.update(environment or {})
        if prepare:
            prepare(self.folder)
        self.log_path = os.path.join(self.scratch, "program.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([os.path.join(self.folder, "mingtu")], cwd=self.folder,
                                        env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        _running.add(self)
        self.accessibility = Accessibility(self.process.pid)
        self.pages = Pages(self.port)

    def running(self):
        return self.process.poll() is None

    def log_tail(self, lines=30):
        try:
            with open(self.log_path, errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def stored_answer(self, tid):
        with sqlite3.connect(f"file:{self.bank}?mode=ro", uri=True) as db:
            row = db.execute("select tjda from sj where tid=?", (tid,)).fetchone()
        return None if row is None else row[0]

    def query(self, sql, *args):
        with sqlite3.connect(f"file:{self.bank}?mode=ro", uri=True) as db:
            return db.execute(sql, args).fetchall()

    def stop(self):
        """Ends the program and every process it started, then removes the scratch copy."""
        pids = [self.process.pid] + _descendant_pids(self.process.pid)
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            try:
                os.killpg(self.process.pid, sig)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                continue
            if not any(os.path.exists(f"/proc/{pid}") and _alive(pid) for pid in pids):
                break
        _running.discard(self)
        self.log.close()
        shutil.rmtree(self.scratch, ignore_errors=True)


# The programs still running: a test run that is stopped from outside ends them first, since
# each one runs in a session of its own that no signal to the test's process group reaches.
_running = set()


def _stop_all_and_exit(signum, _frame):
    for program in list(_running):
        try:
            program.stop()
        except Exception:
            pass
    os._exit(128 + signum)


signal.signal(signal.SIGTERM, _stop_all_and_exit)
signal.signal(signal.SIGHUP, _stop_all_and_exit)


_build_missing = []


def _wait_for_finished_build(folder, timeout=300):
    """Waits while a build is still writing the program or its bank: a copy taken halfway
    would not start, or would start with half a bank."""
    files = [os.path.join(folder, "mingtu"), os.path.join(folder, "Data", "med.mdb")]
    if _build_missing:
        raise AssertionError(_build_missing[0])  # the first test waited long enough

    def snapshot():
        if not all(os.path.isfile(f) for f in files) or not os.access(files[0], os.X_OK):
            return None
        return [(os.stat(f).st_size, os.stat(f).st_mtime) for f in files]

    deadline = time.monotonic() + timeout
    previous = None
    while time.monotonic() < deadline:
        current = snapshot()
        if current is not None and current == previous and all(
                time.time() - mtime > 5 for _, mtime in current):
            return
        previous = current
        time.sleep(1)
    _build_missing.append(f"the program in {folder} was missing or still being written "
                          f"after {timeout} s: {files}")
    raise AssertionError(_build_missing[0])


def _alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


# ---------------------------------------------------------------------------------------------
# The test case


class DesktopTest(unittest.TestCase):
    """A test against one fresh run of the program; failures tell what the desktop showed."""

    # Variables a test class adds to the program's environment.
    program_environment = {}

    def setUp(self):
        self.desktop = Desktop()
        self.program = Program(environment=self.program_environment)
        self.addCleanup(self.program.stop)
        self.a11y = self.program.accessibility
        self.problems = []
        self.wait_window(MAIN_TITLE, 90)
        # The toolbar is on the accessibility bus once the main window has been built.
        self.wait(lambda: self.a11y.button(MAIN_TITLE, "人机对话"), 60,
                  "the main window's toolbar (button 人机对话) on the accessibility bus")
        # While the first chapter page is being built the commands ignore clicks, so a user
        # waits for the questions to appear and for the window to hold still.
        self.wait(lambda: self.program.pages.find(
            "document.querySelector('input[name=corvalectfk]') != null"), 90,
            "the main window's first chapter page with its questions")
        seen = []

        def main_window_still():
            # The main window is the window of that title holding the toolbar: the program's
            # notices carry the same title.
            holder = self.a11y.window_holding(MAIN_TITLE, pyatspi.ROLE_PUSH_BUTTON, "人机对话")
            place = extents(holder) if holder is not None else None
            found = [w for w in self.desktop.stacking() if w.title == MAIN_TITLE and
                     same_place((w.x, w.y, w.width, w.height), place)]
            seen.append((found[0].id, place) if len(found) == 1 else None)
            return (len(seen) >= 4 and seen[-1] is not None and len(set(seen[-4:])) == 1
                    and seen[-1][0])

        # Named by its id from here on.
        self.main = self.wait(main_window_still, 30,
                              "the main window, matched on the accessibility bus by its "
                              "toolbar, holding still")

    def describe(self):
        text = self.desktop.describe()
        if not self.program.running():
            text += (f"\nthe program has ended (exit {self.program.process.returncode}); "
                     f"its last output:\n{self.program.log_tail()}")
        return text

    def wait(self, condition, timeout, expected):
        try:
            return wait_for(condition, timeout, expected, self.describe)
        except Timeout as error:
            if not self.problems:
                raise
            # The checks that failed on the way belong to the report as well.
            raise Timeout(f"{error}\n\nbefore that, {len(self.problems)} check(s) failed:\n\n"
                          + "\n\n".join(self.problems)) from None

    def wait_window(self, title, timeout=30):
        return self.wait(lambda: self.desktop.find(title), timeout,
                         f'a mapped window titled "{title}"')

    def wait_gone(self, title, timeout=30):
        self.wait(lambda: self.desktop.find(title) is None, timeout,
                  f'no window titled "{title}" any more')

    def check(self, condition, expected):
        """A check the scenario can go on after; every failed one is reported at the end."""
        if not condition:
            self.problems.append(f"expected: {expected}\n{self.describe()}")

    def expect_soon(self, condition, timeout, expected):
        """Like check, for a condition that may take the window manager a moment."""
        try:
            wait_for(condition, timeout, expected)
        except Timeout:
            self.check(False, expected)

    def report_problems(self):
        if self.problems:
            self.fail(f"{len(self.problems)} check(s) failed:\n\n" +
                      "\n\n".join(self.problems))

    # An idle window may use this share of one core: nothing on screen moves by itself, and
    # the exam room's countdown ticks once a minute.
    IDLE_SHARE = 0.03

    def idle_share(self, seconds=4.0):
        """The share of one core the program's own process uses while nobody touches it."""
        pid = self.program.process.pid
        ticks = os.sysconf("SC_CLK_TCK")

        def used():
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / ticks

        time.sleep(1.0)  # what the last input started settles first
        before, start = used(), time.monotonic()
        time.sleep(seconds)
        return (used() - before) / (time.monotonic() - start)

    def check_idle(self, what):
        share = self.idle_share()
        self.check(share <= self.IDLE_SHARE,
                   f"{what} at rest uses at most {self.IDLE_SHARE:.0%} of a core "
                   f"(measured {share:.1%})")

    def type_into(self, field, text, tries=3):
        """Types text into the focused text field `field` (an accessible object) as a person
        does, and checks that it arrived: xdotool types a character outside the keyboard's
        layout by remapping a spare key for a moment, and a program that has not yet seen the
        new map gets another character or none. Then the field is emptied and typed again."""
        for _ in range(tries):
            self.desktop.type(text)
            try:
                wait_for(lambda: field.queryText().getText(0, -1) == text, 3, "")
                return
            except Timeout:
                self.desktop.key("ctrl+a")
                self.desktop.key("BackSpace")
        self.fail(f"could not type {text!r}: the field holds "
                  f"{field.queryText().getText(0, -1)!r}\n{self.describe()}")

    def click_page_element(self, window_title, selector):
        """A real click on an element of a window's page; returns the element's onclick text."""
        found = self.wait(lambda: self.program.pages.find(
            f"document.querySelector({selector!r}) != null"), 90,
            f"a page with an element {selector}")
        page = found[0]
        script = ("(() => { const e = document.querySelector(%r);"
                  " e.scrollIntoView({block: 'center'}); const r = e.getBoundingClientRect();"
                  " return [r.left, r.top, r.width, r.height, e.getAttribute('onclick')] })()"
                  % selector)
        # The position counts once it holds still: the scroll may still be under way.
        previous = [None]

        def settled():
            box = self.program.pages.evaluate(page, script)
            same = box == previous[0]
            previous[0] = box
            return box if same else None

        left, top, width, height, onclick = self.wait(settled, 10,
                                                      f"{selector} scrolled into view")
        view = self.wait(lambda: self.a11y.web_view(window_title), 10,
                         f'the browser view of "{window_title}" on the accessibility bus')
        vx, vy, _, _ = extents(view)
        self.desktop.click(int(vx + left + width / 2), int(vy + top + height / 2))
        return onclick

    def click_button(self, window_title, name, timeout=30):
        """A real click on the centre of a shown button of a window."""
        button = self.wait(lambda: self.a11y.button(window_title, name), timeout,
                           f'button "{name}" shown in window "{window_title}"')
        x, y = centre(button)
        self.desktop.click(x, y)

    # Windows are named by their title or, where titles repeat (a notice carries the main
    # window's title), by their X window id.

    @staticmethod
    def _matches(window, which):
        return window.id == which if isinstance(which, int) else window.title == which

    def is_top(self, which):
        top = self.desktop.top()
        return top is not None and self._matches(top, which)

    def is_above(self, upper, lower):
        """True when window upper is stacked above every window lower (a lower one that is
        not mapped counts as below)."""
        windows = self.desktop.stacking()
        uppers = [i for i, w in enumerate(windows) if self._matches(w, upper)]
        if not uppers:
            return False
        return all(i < uppers[-1] for i, w in enumerate(windows) if self._matches(w, lower))

    def is_active(self, which):
        active = self.desktop.active()
        return active is not None and self._matches(active, which)
