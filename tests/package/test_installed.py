#!/usr/bin/python3
"""The Debian package installed for real: built by scripts/package.sh, checked by lintian (no
error, no warning), installed with apt, and started twice on an Xvfb screen by a new
unprivileged user, the way a candidate meets it. The candidate's bank must be made in their own
data folder from the shipped one, keep a favourite set through the program, be reused by the
second start, and stay when the package goes.

Needs the administrator (it installs a package and makes a user); anyone else skips it.
"""
import os
import pwd
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
from desktop import Pages  # noqa: E402  the desktop tests' reader of the program's pages

SKIP = 77
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
INSTALLED = "/usr/lib/mingtu"
# The main window comes up centred, so the screen's middle lies on its question page.
SCREEN = (1366, 768)


def log(text):
    print(text, flush=True)


def run(*args, **kwargs):
    log("$ " + " ".join(args))
    return subprocess.run(args, check=True, **kwargs)


def wait_for(what, condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError(f"waited {timeout} s in vain for: {what}")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def evaluate(port, expression):
    """Runs expression on each page of the program; the first true value, or None."""
    try:
        found = Pages(port).find(expression)
    except OSError:
        return None  # the browser's debugging port is not open yet
    return found[1] if found else None


def favourite(bank, question):
    with sqlite3.connect(f"file:{bank}?mode=ro", uri=True) as db:
        row = db.execute("select scbt from question where id=?", (question,)).fetchone()
    return None if row is None else (row[0] or "")


def processes_of(uid):
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.stat(f"/proc/{entry}").st_uid == uid:
                    pids.append(int(entry))
            except OSError:
                pass
    return pids


def remove_user(name):
    """Ends what the test user still runs (the browser's helpers outlive the program by a
    moment), each by its id, then removes the user with their home."""
    uid = pwd.getpwnam(name).pw_uid
    deadline = time.monotonic() + 30
    while processes_of(uid) and time.monotonic() < deadline:
        for pid in processes_of(uid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        time.sleep(0.2)
    subprocess.run(["userdel", "--remove", name], stderr=subprocess.DEVNULL)
    try:
        pwd.getpwnam(name)
        log(f"could not remove the test user {name}")
    except KeyError:
        pass


def snapshot(folder):
    files = {}
    for root, _dirs, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            st = os.lstat(path)
            files[os.path.relpath(path, folder)] = (st.st_size, st.st_mtime_ns)
    return files


# The first question's 收藏 link of the chapter on display: its id once the page is complete.
FIRST_FAVOURITE_LINK = r"""(() => {
  const link = Array.from(document.querySelectorAll('[onclick]'))
      .find(e => /http:\/\/scbt\d+/.test(e.getAttribute('onclick')));
  return link ? link.getAttribute('onclick').match(/scbt(\d+)/)[1] : null;
})()"""


def check_package(deb):
    """Debian's own checker finds no error and no warning, and the package names the input
    methods a candidate needs to type Chinese."""
    checked = subprocess.run(["lintian", "--fail-on", "error,warning", "--tag-display-limit", "0",
                              deb], capture_output=True, text=True)
    log(checked.stdout)
    complaints = [line for line in checked.stdout.splitlines() if line[:2] in ("E:", "W:")]
    assert checked.returncode == 0 and not complaints, (
        f"lintian on {deb} (exit {checked.returncode}):\n{checked.stdout}{checked.stderr}")
    recommends = subprocess.run(["dpkg-deb", "--field", deb, "Recommends"], check=True,
                                capture_output=True, text=True).stdout
    assert "fcitx5-frontend-qt6 | ibus" in recommends, recommends


class Session:
    """One start of the installed program as the candidate, on the test's X screen."""

    def __init__(self, user, display, logs, name):
        self.port = free_port()
        env = {
            "HOME": user.pw_dir, "USER": user.pw_name, "LOGNAME": user.pw_name,
            "PATH": "/usr/local/bin:/usr/bin:/bin", "DISPLAY": display, "LANG": "C.UTF-8",
            "QTWEBENGINE_REMOTE_DEBUGGING": f"127.0.0.1:{self.port}",
            "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu",
            # The browser's sandbox needs user namespaces, which a test container may lack.
            "QTWEBENGINE_DISABLE_SANDBOX": "1",
            "MINGTU_UPDATE_SERVER": "127.0.0.1:9",
            "MINGTU_FEEDBACK_SERVER": "127.0.0.1:9",
            "MINGTU_MAKER_HOST": "127.0.0.1:9",
        }
        self.log_path = os.path.join(logs, f"{name}.log")
        self.log = open(self.log_path, "w")
        # setpriv replaces itself by the launcher, so the process is the program's own.
        self.process = subprocess.Popen(
            ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--init-groups",
             "/usr/bin/mingtu"],
            cwd=user.pw_dir, env=env, stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)

    def first_page(self):
        def ready():
            if self.process.poll() is not None:
                raise AssertionError("the program ended early:\n" + self.tail())
            return evaluate(self.port, FIRST_FAVOURITE_LINK)
        return wait_for("the first chapter page with its 收藏 links", ready, 120)

    def tail(self):
        with open(self.log_path, errors="replace") as f:
            return "".join(f.readlines()[-30:])

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.log.close()


def main():
    if os.geteuid() != 0:
        log("skipped: installing a package and making a user needs the administrator")
        return SKIP
    needed = ("apt-get", "lintian", "Xvfb", "xdotool", "setpriv")
    if not all(shutil.which(tool) for tool in needed):
        log("skipped: apt-get, lintian, Xvfb, xdotool and setpriv are needed")
        return SKIP
    if subprocess.run(["dpkg-query", "-W", "mingtu"], capture_output=True).returncode == 0:
        log("skipped: a package mingtu is installed already and is left alone")
        return SKIP

    logs = tempfile.mkdtemp(prefix="mingtu-package.")
    name = f"mtcheck{os.getpid()}"
    xvfb = None
    session = None
    installed = False
    made_user = False
    try:
        run(os.path.join(REPO, "scripts/package.sh"))
        debs = sorted(f for f in os.listdir(os.path.join(REPO, "build/package"))
                      if f.startswith("mingtu_") and f.endswith(".deb"))
        assert len(debs) == 1, debs
        deb = os.path.join(REPO, "build/package", debs[0])
        check_package(deb)
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        run("apt-get", "install", "-y", "-q", "--no-install-recommends", deb, env=env)
        installed = True
        shipped = snapshot(INSTALLED)
        shipped_bank = os.path.join(INSTALLED, "Data/med.mdb")
        assert "Data/med.mdb" in shipped, shipped

        run("useradd", "--create-home", "--shell", "/bin/sh", name)
        made_user = True
        user = pwd.getpwnam(name)
        bank = os.path.join(user.pw_dir, ".local/share/mingtu/Data/med.mdb")

        display_file = os.path.join(logs, "display")
        with open(display_file, "w") as out, open(os.path.join(logs, "xvfb.log"), "w") as err:
            # Open to every local client: the candidate's program and this test both draw.
            xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0",
                                     f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp", "-ac",
                                     "-noreset"], stdout=out, stderr=err)
        number = wait_for("Xvfb's display number",
                          lambda: open(display_file).read().strip(), 30)
        display = f":{number}"

        # First start: the bank is made in the candidate's data folder from the shipped one.
        session = Session(user, display, logs, "first-start")
        question = session.first_page()
        assert os.path.isfile(bank), f"no bank in the candidate's data folder {bank}"
        assert os.stat(bank).st_uid == user.pw_uid, "the candidate's bank is not theirs"
        assert favourite(bank, question) == favourite(shipped_bank, question) != "1"

        # A favourite set by a real click on the page's own 收藏 button. The program takes a
        # link only after the candidate's own input, so the click goes through the X server;
        # the button is first spread over the whole page so that the click cannot miss it.
        assert evaluate(session.port, r"""(() => {
          const button = Array.from(document.querySelectorAll('[onclick]'))
              .find(e => e.getAttribute('onclick').includes('http://scbt%s'));
          button.style.cssText = 'position:fixed;left:0;top:0;width:100vw;height:100vh;' +
                                 'z-index:2147483647;margin:0';
          return true;
        })()""" % question)
        width, height = SCREEN
        run("xdotool", "mousemove", str(width // 2), str(height // 2), "click", "1",
            env=dict(os.environ, DISPLAY=display))
        wait_for(f"question {question} marked as a favourite in {bank}",
                 lambda: favourite(bank, question) == "1", 30)
        session.stop()
        session = None
        identity = os.stat(bank).st_ino

        # Second start: the same bank, the favourite still there.
        session = Session(user, display, logs, "second-start")
        assert session.first_page() == question
        assert os.stat(bank).st_ino == identity, "the second start replaced the candidate's bank"
        assert favourite(bank, question) == "1"
        session.stop()
        session = None

        # Nothing was written into the program folder by either start.
        assert snapshot(INSTALLED) == shipped, "the installed program folder changed"

        run("apt-get", "remove", "-y", "-q", "mingtu", env=env)
        installed = False
        assert not os.path.exists("/usr/bin/mingtu")
        assert not os.path.exists(shipped_bank)
        assert favourite(bank, question) == "1", "the candidate's bank went with the package"
        log("the package installs, keeps the candidate's bank in their home, and removes cleanly")
        return 0
    finally:
        if session:
            session.stop()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        if installed:
            subprocess.run(["apt-get", "remove", "-y", "-q", "mingtu"])
        if made_user:
            remove_user(name)
        log(f"logs: {logs}")


if __name__ == "__main__":
    sys.exit(main())
