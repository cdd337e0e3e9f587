"""A private desktop for the whole-program tests.

DesktopSession starts, each on its own and by process id, an Xvfb display on
a free display number, a D-Bus session bus, the accessibility bus
(at-spi-bus-launcher, which brings up at-spi2-registryd on demand) and the
openbox window manager, and stops every one of them again, with whatever
they started, on close() -- also after a failed test, an exception or a
termination signal. Nothing it starts outlives it: each child runs in a
process group of its own, is told to die with this process (parent-death
signal), and is killed with its whole process tree when the session closes.
Each session has a home and XDG folders of its own (private_home), so
nothing it starts writes into the user's home.

Every wait here is a bounded poll on a condition.
"""

import atexit
import ctypes
import os
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # Runs in the child between fork and exec.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


class Timeout(AssertionError):
    pass


def wait_until(condition, timeout, what, interval=0.02, idle=None):
    """Polls condition() until it returns something true, at most timeout
    seconds; returns that value or raises Timeout naming what was awaited.
    idle() runs between polls (to pump an event loop)."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Timeout("timed out after %.1f s waiting for %s" % (timeout, what))
        if idle is not None:
            idle()
        time.sleep(interval)


def private_home(root):
    """HOME and the XDG folders of a session, made under root: whatever the
    programs of the session keep (openbox's log in its cache, say) lands
    there and goes with the session's folder, never in the user's home."""
    home = os.path.join(root, "home")
    folders = {
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_RUNTIME_DIR": os.path.join(root, "runtime"),
    }
    for name, folder in folders.items():
        os.makedirs(folder, mode=0o700 if name == "XDG_RUNTIME_DIR" else 0o777, exist_ok=True)
    return folders


def _proc_table():
    """(pid, ppid, pgid) of every live process, from /proc."""
    table = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] not in ("Z", "X"):
            table.append((int(entry), int(fields[1]), int(fields[2])))
    return table


def _descendants(pid, table):
    found, todo = set(), [pid]
    while todo:
        current = todo.pop()
        for child, parent, _group in table:
            if parent == current and child not in found:
                found.add(child)
                todo.append(child)
    return found


def _remaining(pid, victims):
    """The live processes among victims, pid's group and pid's descendants."""
    table = _proc_table()
    live = {entry[0] for entry in table}
    left = {p for p in victims if p in live}
    left |= {entry[0] for entry in table if entry[2] == pid}
    left |= _descendants(pid, table)
    return left


def _signal_all(pid, victims, signum):
    for target in [-pid] + sorted(victims):
        try:
            if target < 0:
                os.killpg(-target, signum)
            else:
                os.kill(target, signum)
        except (ProcessLookupError, PermissionError):
            pass


# The guard outlives this process if it is killed outright (SIGKILL gives no
# chance to clean up): it is told the process group of everything started,
# and when its input closes -- on close() or at this process's death -- it
# ends whatever is left in those groups and removes the session's folder.
_GUARD = r"""
import os, shutil, signal, sys, time
groups = set()
for line in sys.stdin:
    groups.add(int(line))

def members():
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[2]) in groups and fields[0] not in ("Z", "X"):
                found.append(int(entry))
    return found

for signum in (signal.SIGTERM, signal.SIGKILL):
    for group in groups:
        try:
            os.killpg(group, signum)
        except OSError:
            pass
    deadline = time.monotonic() + 3
    while members() and time.monotonic() < deadline:
        time.sleep(0.05)
shutil.rmtree(sys.argv[1], ignore_errors=True)
"""


class ProcessSet:
    """The processes a session started, stopped together and by id."""

    def __init__(self, log_dir, root):
        self.log_dir = log_dir
        self.started = []  # (name, Popen), in start order
        self.guard = subprocess.Popen(
            [sys.executable, "-c", _GUARD, root],
            stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL,
            start_new_session=True,
            text=True,
        )

    def start(self, name, argv, env, cwd=None, pass_fds=(), stdout=None):
        log = open(os.path.join(self.log_dir, name + ".log"), "wb")
        process = subprocess.Popen(
            argv,
            env=env,
            cwd=cwd,
            stdin=subprocess.DEVNULL,
            stdout=stdout if stdout is not None else log,
            stderr=log,
            pass_fds=pass_fds,
            start_new_session=True,
            preexec_fn=_die_with_parent,
        )
        log.close()
        self.started.append((name, process))
        self.guard.stdin.write("%d\n" % process.pid)
        self.guard.stdin.flush()
        return process

    def log_text(self, name):
        try:
            with open(os.path.join(self.log_dir, name + ".log"), "rb") as log:
                return log.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def stop(self, process, grace=5.0):
        """Stops one process, its process group and every descendant, and
        waits until all of them are gone."""
        victims = _descendants(process.pid, _proc_table())
        for signum in (signal.SIGTERM, signal.SIGKILL):
            _signal_all(process.pid, victims, signum)
            deadline = time.monotonic() + grace
            while True:
                process.poll()
                left = _remaining(process.pid, victims)
                victims |= left
                if not left or time.monotonic() >= deadline:
                    break
                time.sleep(0.02)
            if not left:
                break
        process.wait(timeout=grace)
        self.started = [(n, p) for n, p in self.started if p is not process]

    def stop_all(self):
        for _name, process in reversed(list(self.started)):
            self.stop(process)

    def release_guard(self):
        """Lets the guard finish: it checks that nothing is left and removes
        the session's folder."""
        self.guard.stdin.close()
        self.guard.wait(timeout=30)


def _read_line_from_fd(fd, timeout, what):
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise Timeout("timed out waiting for %s" % what)
        ready, _, _ = select.select([fd], [], [], remaining)
        if ready:
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            data += chunk
    return data.decode().strip()


def _start_reporting(processes, name, argv_for_fd, env, what):
    """Starts argv_for_fd(fd) in processes, a program that writes one line
    to the descriptor fd once it is ready; returns the process and the line."""
    read_end, write_end = os.pipe()
    try:
        process = processes.start(name, argv_for_fd(write_end), env, pass_fds=(write_end,))
        os.close(write_end)
        write_end = None
        line = _read_line_from_fd(read_end, 20, what)
    finally:
        if write_end is not None:
            os.close(write_end)
        os.close(read_end)
    return process, line


# The window managers a session can run, by name: the command that starts
# each on the session's display, and what it needs in its environment.
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], {}),
    "xfwm4": (["xfwm4", "--compositor=off", "--sm-client-disable"], {}),
    "metacity": (["metacity", "--sm-disable", "--no-composite"], {}),
    # Without compositing (Xvfb has no GL); Breeze draws its frames.
    "kwin_x11": (["kwin_x11"], {"KWIN_COMPOSE": "N", "QT_QPA_PLATFORM": "xcb"}),
    "fluxbox": (["fluxbox"], {}),
    "icewm": (["icewm"], {}),
    # MATE's and Cinnamon's, both grown from metacity. muffin would join the
    # accessibility bus and keep the registry waiting on it.
    "marco": (["marco", "--sm-disable", "--no-composite"], {}),
    "muffin": (["muffin", "--x11", "--sm-disable"], {"NO_AT_BRIDGE": "1", "GTK_A11Y": "none"}),
    "mutter": (["mutter", "--x11", "--sm-disable"], {}),
    # xfwm4 drawing through its own compositor (XRender, no GL needed).
    "xfwm4-compositor": (["xfwm4", "--compositor=on", "--sm-client-disable"], {}),
    "jwm": (["jwm"], {}),
    "wmaker": (["wmaker", "--no-dock", "--no-clip", "--no-autolaunch", "--static"], {}),
    "fvwm": (["fvwm"], {}),
    # A configuration of the session's own: without one i3 asks for one in
    # a window of its own (i3-config-wizard).
    "i3": (["i3", "-c", "{home}/i3.config"], {}),
    "awesome": (["awesome"], {}),
    "ctwm": (["ctwm", "--nowelcome"], {}),
    "twm": (["twm"], {}),
}

# Those that follow no EWMH and so never announce themselves: a window of
# the session's own managed is the only sign.
UNANNOUNCED_WINDOW_MANAGERS = {"twm"}

# Files a window manager reads, written into the session's home before it
# starts ({home} in its command is that folder).
WINDOW_MANAGER_FILES = {
    "i3": {
        "i3.config": "font pango:monospace 8\n"
        "floating_modifier Mod1\n"
        "bindsym Mod1+Shift+q kill\n",
    },
}


class DesktopSession:
    """Xvfb + D-Bus session + accessibility bus + a window manager (openbox
    unless another of WINDOW_MANAGERS is named), all private; the screen is
    1280x1024 unless another size (width, height) is given."""

    def __init__(self, keep_dir=None, window_manager="openbox", screen=(1280, 1024)):
        if window_manager not in WINDOW_MANAGERS:
            raise ValueError("unknown window manager %r" % window_manager)
        self.window_manager = window_manager
        self.screen = screen
        self.root = tempfile.mkdtemp(prefix="zarkel-e2e-")
        self.keep_dir = keep_dir
        self.logs = os.path.join(self.root, "logs")
        os.mkdir(self.logs)
        self.processes = ProcessSet(self.logs, self.root)
        self.env = None
        self.display = None
        self._closed = False
        atexit.register(self.close)
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(signum, self._on_signal)

    def _on_signal(self, signum, _frame):
        # Unwinds through every try/finally; close() runs at the latest at exit.
        raise SystemExit(128 + signum)

    def _base_env(self):
        env = dict(os.environ)
        for name in (
            "DISPLAY",
            "WAYLAND_DISPLAY",
            "XAUTHORITY",
            "DBUS_SESSION_BUS_ADDRESS",
            "AT_SPI_BUS_ADDRESS",
            "SESSION_MANAGER",
            "DESKTOP_STARTUP_ID",
            "XDG_SESSION_TYPE",
            "XDG_CURRENT_DESKTOP",
            "QT_QPA_PLATFORM",
            "QT_QPA_PLATFORMTHEME",
            "QT_STYLE_OVERRIDE",
            "QT_SCALE_FACTOR",
            "QT_SCREEN_SCALE_FACTORS",
            "QT_AUTO_SCREEN_SCALE_FACTOR",
            "QT_FONT_DPI",
            "QT_ACCESSIBILITY",
            "NO_AT_BRIDGE",
        ):
            env.pop(name, None)
        env.update(private_home(self.root))
        env.update(
            LANG="C.UTF-8",
            LC_ALL="C.UTF-8",
        )
        env.pop("LANGUAGE", None)
        return env

    def start(self):
        env = self._base_env()
        self._start_xvfb(env)
        self._start_dbus(env)
        self._start_accessibility_bus(env)
        self._start_window_manager(env)
        self.env = env
        return self

    def _start_xvfb(self, env):
        xvfb, number = _start_reporting(
            self.processes,
            "xvfb",
            lambda fd: [
                "Xvfb",
                "-displayfd",
                str(fd),
                "-screen",
                "0",
                "%dx%dx24" % self.screen,
                "-nolisten",
                "tcp",
                "-noreset",
            ],
            env,
            "Xvfb to choose a display",
        )
        if not number.isdigit() or xvfb.poll() is not None:
            raise RuntimeError("Xvfb did not start: " + self.processes.log_text("xvfb"))
        self.display = ":" + number
        env["DISPLAY"] = self.display
        # The first key pressed through XTEST makes the server announce a new
        # keyboard map (the core keyboard takes the XTEST keyboard's), and a
        # window manager then drops its key grabs and takes them anew: a key
        # combination sent meanwhile, the test's first, reaches the program
        # instead (the Alt+F4 the window manager missed). Pressed now, before
        # any other client is there, that change is over before they start.
        subprocess.run(["xdotool", "key", "shift"], env=env, check=True, timeout=20)

    def _start_dbus(self, env):
        _, address = _start_reporting(
            self.processes,
            "dbus",
            lambda fd: [
                "dbus-daemon",
                "--session",
                "--nofork",
                "--nopidfile",
                "--address=unix:dir=" + env["XDG_RUNTIME_DIR"],
                "--print-address=%d" % fd,
            ],
            env,
            "the D-Bus session bus",
        )
        env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _dbus_call(self, env, dest, path, method, *args):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=" + dest, path, method, *args],
            env=env,
            capture_output=True,
            text=True,
            timeout=10,
        )
        return result.stdout if result.returncode == 0 else None

    def _start_accessibility_bus(self, env):
        launcher = self.processes.start(
            "at-spi-bus-launcher",
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            env,
        )

        def bus_address():
            if launcher.poll() is not None:
                raise RuntimeError(
                    "at-spi-bus-launcher ended: " + self.processes.log_text("at-spi-bus-launcher")
                )
            owned = self._dbus_call(
                env,
                "org.freedesktop.DBus",
                "/org/freedesktop/DBus",
                "org.freedesktop.DBus.NameHasOwner",
                "string:org.a11y.Bus",
            )
            if not owned or "boolean true" not in owned:
                return None
            reply = self._dbus_call(env, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
            return reply if reply and "unix:" in reply else None

        wait_until(bus_address, 20, "the accessibility bus")
        # Tell toolkits that assistive technology is running.
        self._dbus_call(
            env,
            "org.a11y.Bus",
            "/org/a11y/bus",
            "org.freedesktop.DBus.Properties.Set",
            "string:org.a11y.Status",
            "string:IsEnabled",
            "variant:boolean:true",
        )

    def _start_window_manager(self, env):
        """Starts the window manager and returns once it handles what a
        client asks of it, not merely once it has taken the display.

        A window manager announces itself (_NET_SUPPORTING_WM_CHECK) as soon
        as it has taken the display, before it has looked at the windows
        already there and entered its event loop. openbox reads every event
        then waiting into a queue of its own while it takes over the windows
        already mapped, and its event loop only looks at the X connection:
        a window mapped in that gap stays unmapped until some other event
        reaches openbox. openbox says when it is running with --startup;
        any other is ready once a window of its own has been managed."""
        name = self.window_manager
        argv, extra = WINDOW_MANAGERS[name]
        home = env["HOME"]
        for file_name, text in WINDOW_MANAGER_FILES.get(name, {}).items():
            with open(os.path.join(home, file_name), "w") as config:
                config.write(text)
        argv = [arg.replace("{home}", home) for arg in argv]
        manager_env = dict(env, **extra)
        ready = None
        if name == "openbox":
            ready = os.path.join(self.root, "openbox-running")
            argv = argv + ["--startup", "touch " + shlex.quote(ready)]
        manager = self.processes.start(name, argv, manager_env)

        def check_running():
            if manager.poll() is not None:
                raise RuntimeError("%s ended: %s" % (name, self.processes.log_text(name)))

        def running():
            check_running()
            return os.path.exists(ready)

        def announced():
            check_running()
            return "window id #" in self.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False, env=env
            )

        if ready:
            wait_until(running, 20, "%s to run its start-up command" % name)
        else:
            if name not in UNANNOUNCED_WINDOW_MANAGERS:
                wait_until(announced, 20, "%s to manage the display" % name)
            self._wait_for_managed_probe(env, check_running)

    def _wait_for_managed_probe(self, env, check_running):
        """Maps a window of the session's own and waits until the window
        manager has taken it (WM_STATE, which a window manager sets on the
        windows it manages), then closes it and waits until the window
        manager has let it go again (out of _NET_CLIENT_LIST)."""
        probe_class = "zarkel-session-probe"
        probe = self.processes.start(
            "window-manager-probe",
            # At a place of its own asking (USPosition): twm places any
            # other new window by hand, holding the X server until a click.
            ["xmessage", "-name", probe_class, "-geometry", "+0+0", "-timeout", "60", "probe"],
            env,
        )
        windows = []

        def managed():
            check_running()
            if probe.poll() is not None:
                raise RuntimeError("xmessage ended: " + self.processes.log_text("window-manager-probe"))
            found = self.run(
                ["xdotool", "search", "--classname", "^%s$" % probe_class], check=False, env=env
            ).split()
            windows[:] = [int(wid) for wid in found]
            return any(
                "window state:" in self.run(["xprop", "-id", wid, "WM_STATE"], check=False, env=env)
                for wid in found
            )

        def listed():
            out = self.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False, env=env)
            return {int(wid, 16) for wid in re.findall(r"0x[0-9a-fA-F]+", out)}

        try:
            wait_until(managed, 20, "%s to manage a window" % self.window_manager)
        finally:
            self.processes.stop(probe)
        wait_until(
            lambda: not listed().intersection(windows),
            20,
            "%s to let the closed window go" % self.window_manager,
        )

    def run(self, argv, check=True, timeout=20, env=None):
        """Runs a short X client (xdotool, xprop, import) on the display."""
        result = subprocess.run(
            argv, env=env or self.env, capture_output=True, text=True, timeout=timeout
        )
        if check and result.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (argv[0], result.returncode, result.stderr))
        return result.stdout

    def close(self):
        if self._closed:
            return
        self._closed = True
        try:
            self.processes.stop_all()
        finally:
            if self.keep_dir:
                os.makedirs(self.keep_dir, exist_ok=True)
                for name in os.listdir(self.logs):
                    shutil.copy(os.path.join(self.logs, name), self.keep_dir)
            self.processes.release_guard()
            shutil.rmtree(self.root, ignore_errors=True)
