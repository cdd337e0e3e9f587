#!/usr/bin/python3
"""Whole-program tests of Zarkel natively on Wayland, with no X display.

Each test starts the built zarkel on a private headless weston compositor
(its own HOME and XDG_RUNTIME_DIR, its own D-Bus session and accessibility
bus) and drives it through the actions and texts the accessibility bus
offers, as a screen reader or a voice-control tool would: Wayland gives a
client no way to send another one pointer or key input. Where the windows
go is the compositor's choice there, so no test looks at positions.
weston stands for the Wayland compositors here because it runs as root, as
the test command and CI do (sway refuses to; run as another user on a
headless sway the same tests pass too).

Run with Debian's /usr/bin/python3, which holds pyatspi:

    /usr/bin/python3 zarkel_wayland_e2e.py --zarkel build/dev/bin/zarkel \\
        [--logs FOLDER] [unittest arguments]

Every wait is a bounded poll on a condition.
"""

import argparse
import os
import select
import socket
import sys
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import zarkel_e2e as e2e  # noqa: E402
from desktop_session import DesktopSession, Timeout, wait_until  # noqa: E402
from zarkel_e2e import (  # noqa: E402
    DONE,
    LONG,
    SHORT,
    descendants,
    line_name,
    name_of,
    names_on_disk,
    role_name,
    role_of,
    safe,
    text_of,
)

OPTIONS = None  # the command line: zarkel binary, log folder
SESSION = None  # the one private Wayland session of this process

pyatspi = None
GLib = None


class WaylandSession(DesktopSession):
    """weston (headless) + D-Bus session + accessibility bus, all private;
    no X server at all."""

    SOCKET = "zarkel-wayland"

    def start(self):
        env = self._base_env()
        self._start_weston(env)
        self._start_dbus(env)
        self._start_accessibility_bus(env)
        self.env = env
        return self

    def _start_weston(self, env):
        # weston says READY=1 on the service manager's notification socket
        # once its own socket listens: wait for that, not for a file.
        notify_path = os.path.join(self.root, "weston-notify")
        notify = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        try:
            notify.bind(notify_path)
            weston_env = dict(env, NOTIFY_SOCKET=notify_path)
            weston = self.processes.start(
                "weston",
                [
                    "weston",
                    "--backend=headless-backend.so",
                    "--socket=" + self.SOCKET,
                    "--width=1280",
                    "--height=1024",
                    "--idle-time=0",
                    "--no-config",
                    "--modules=systemd-notify.so",
                ],
                weston_env,
            )
            ready, _, _ = select.select([notify], [], [], 20)
            message = notify.recv(4096).decode() if ready else ""
        finally:
            notify.close()
        if "READY=1" not in message.split("\n") or weston.poll() is not None:
            raise RuntimeError("weston did not start: " + self.processes.log_text("weston"))
        env["WAYLAND_DISPLAY"] = self.SOCKET
        env["XDG_SESSION_TYPE"] = "wayland"


def setUpModule():
    global SESSION, pyatspi, GLib
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
    warnings.filterwarnings("ignore", category=ImportWarning)
    SESSION = WaylandSession(keep_dir=OPTIONS.logs).start()
    # The bindings find the accessibility bus through the session bus; with
    # no DISPLAY they look for it nowhere else.
    os.environ.pop("DISPLAY", None)
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = SESSION.env["DBUS_SESSION_BUS_ADDRESS"]
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    from gi.repository import GLib as glib_module

    import pyatspi as pyatspi_module

    pyatspi, GLib = pyatspi_module, glib_module
    pyatspi.Registry.getDesktop(0).set_cache_mask(Atspi.Cache.NONE)


def tearDownModule():
    if SESSION is not None:
        SESSION.close()


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def poll(condition, timeout, what):
    return wait_until(condition, timeout, what, idle=pump)


def showing(acc):
    return bool(safe(lambda: acc.getState().contains(pyatspi.STATE_SHOWING), False))


def unused_x_display():
    """An X display number no server listens on (socket file or abstract)."""
    with open("/proc/net/unix") as sockets:
        listening = sockets.read()
    number = 9876
    while True:
        path = "/tmp/.X11-unix/X%d" % number
        if not os.path.exists(path) and path not in listening:
            return ":%d" % number
        number += 1


class Program:
    """The running zarkel, seen and driven through AT-SPI alone."""

    def __init__(self, name, workdir, extra_env):
        env = dict(SESSION.env)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env.update(extra_env)
        for key in [k for k, v in env.items() if v is None]:
            del env[key]
        self.log_name = "zarkel-" + name
        self.process = SESSION.processes.start(self.log_name, [OPTIONS.zarkel], env, cwd=workdir)
        self.app = poll(self._find_app, SHORT, "zarkel on the accessibility bus")
        self.main = poll(self._find_main, SHORT, "the main window")

    def log(self):
        return SESSION.processes.log_text(self.log_name)

    def check_running(self):
        code = self.process.poll()
        if code is not None:
            raise AssertionError("zarkel ended with %d:\n%s" % (code, self.log()))

    def _find_app(self):
        self.check_running()
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(safe(lambda: desktop.childCount, 0)):
            app = safe(lambda: desktop.getChildAtIndex(index))
            if app is not None and safe(app.get_process_id) == self.process.pid:
                return app
        return None

    def top_levels(self):
        self.check_running()
        found = []
        for index in range(safe(lambda: self.app.childCount, 0)):
            window = safe(lambda: self.app.getChildAtIndex(index))
            if window is not None and showing(window):
                found.append(window)
        return found

    def _find_main(self):
        for window in self.top_levels():
            if name_of(window) == "Zarkel" and any(name_of(a) == "Start!" for a in descendants(window)):
                return window
        return None

    def control(self, role, name, within=None):
        window = within if within is not None else self.main
        matches = [a for a in descendants(window) if role_of(a) == role and name_of(a) == name and showing(a)]
        if len(matches) != 1:
            raise AssertionError("expected one %s %r, found %d" % (pyatspi.Role(role), name, len(matches)))
        return matches[0]

    def message_box(self):
        for window in self.top_levels():
            if (
                window != self.main
                and name_of(window) == "Zarkel"
                and role_of(window) in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
            ):
                return window
        return None

    def progress_window(self):
        for window in self.top_levels():
            if window != self.main and any(role_of(a) == pyatspi.ROLE_PROGRESS_BAR for a in descendants(window)):
                return window
        return None

    def new_dir_dialog(self):
        for window in self.top_levels():
            if name_of(window) == "New dir":
                return window
        return None

    def box_text(self, box):
        return "\n".join(
            name_of(a)
            for a in descendants(box)[1:]
            if role_of(a) in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC) and name_of(a)
        )

    def list_items(self):
        listbox = self.control(pyatspi.ROLE_LIST, "Directories")
        return [line_name(a) for a in descendants(listbox)[1:] if role_of(a) == pyatspi.ROLE_LIST_ITEM]

    def press(self, acc):
        """Runs the control's press action; the program has taken it when
        the call returns true."""
        action = acc.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            raise AssertionError("%s %r offers no Press, only %r" % (role_name(acc), name_of(acc), names))
        if not action.doAction(names.index("Press")):
            raise AssertionError("%s %r refused Press" % (role_name(acc), name_of(acc)))

    def set_text(self, field, text):
        if not field.queryEditableText().setTextContents(text):
            raise AssertionError("the field %r refused its text" % name_of(field))
        try:
            poll(lambda: text_of(field) == text, SHORT, "the text %r in %r" % (text, name_of(field)))
        except Timeout:
            raise AssertionError("set %r, the field holds %r" % (text, text_of(field)))

    def wait_exit(self, timeout=SHORT):
        wait_until(lambda: self.process.poll() is not None, timeout, "zarkel to end", idle=pump)
        return self.process.poll()

    def stop(self):
        if self.process.poll() is None:
            SESSION.processes.stop(self.process)


class ZarkelOnWayland(unittest.TestCase):
    def setUp(self):
        self.workdir = os.path.join(SESSION.root, self._testMethodName.replace("test_", "", 1))
        os.mkdir(self.workdir)
        self.program = None

    def launch(self, **extra_env):
        self.program = Program(self._testMethodName, self.workdir, extra_env)
        return self.program

    def tearDown(self):
        if self.program is not None:
            ended = self.program.process.poll()
            self.program.stop()
            log = self.program.log()
            if log.strip():
                sys.stderr.write("--- zarkel's output ---\n%s\n" % log)
            if ended not in (None, 0):
                self.fail("zarkel ended with %d during the test" % ended)

    def test_batch_and_new_directory(self):
        z = self.launch(QT_QPA_PLATFORM="wayland")

        with self.subTest("a batch"):
            for name, text in (("Base Name", "Dir"), ("From", "1"), ("To", "3")):
                z.set_text(z.control(pyatspi.ROLE_TEXT, name), text)
            z.press(z.control(pyatspi.ROLE_PUSH_BUTTON, "Start!"))
            box = poll(z.message_box, LONG, "the box at the end of the run")
            self.assertEqual(z.box_text(box), DONE)
            self.assertEqual(names_on_disk(self.workdir), ["Dir1", "Dir2", "Dir3"])
            window = z.progress_window()
            self.assertIsNotNone(window, "the progress window stays while Done! is shown")
            (bar,) = [a for a in descendants(window) if role_of(a) == pyatspi.ROLE_PROGRESS_BAR]
            self.assertEqual(safe(lambda: bar.queryValue().currentValue), 100)
            z.press(z.control(pyatspi.ROLE_PUSH_BUTTON, "OK", within=box))
            poll(lambda: not showing(box), SHORT, "the box to close")
            poll(lambda: z.progress_window() is None, SHORT, "the progress window to hide")
            self.assertTrue({"Dir1", "Dir2", "Dir3"} <= set(z.list_items()), "list refreshed")

        with self.subTest("NEW..."):
            z.press(z.control(pyatspi.ROLE_PUSH_BUTTON, "NEW..."))
            dialog = poll(z.new_dir_dialog, SHORT, "the New dir dialog")
            z.set_text(z.control(pyatspi.ROLE_TEXT, "New directory name", within=dialog), "Fresh")
            z.press(z.control(pyatspi.ROLE_PUSH_BUTTON, "OK", within=dialog))
            poll(lambda: not showing(dialog), SHORT, "the dialog to close")
            poll(lambda: os.path.isdir(os.path.join(self.workdir, "Fresh")), SHORT, "Fresh on disk")
            self.assertIsNone(z.message_box(), "success shows no message")
            poll(lambda: "Fresh" in z.list_items(), SHORT, "Fresh in the list")

        z.press(z.control(pyatspi.ROLE_PUSH_BUTTON, "- EXIT -"))
        self.assertEqual(z.wait_exit(), 0)
        self.assertEqual(names_on_disk(self.workdir), ["Dir1", "Dir2", "Dir3", "Fresh"])

    def test_x_display_not_there_falls_back_to_wayland(self):
        # A Wayland session whose X display is gone: the program, preferring
        # X11, opens its windows natively on Wayland instead.
        x = unused_x_display()
        z = self.launch(DISPLAY=x, QT_QPA_PLATFORM=None)
        self.assertIn(
            'zarkel: cannot reach the X display "%s" named by DISPLAY; using Wayland instead\n' % x,
            z.log(),
        )
        self.assertNotIn("Could not load the Qt platform plugin", z.log())
        z.press(z.control(pyatspi.ROLE_PUSH_BUTTON, "- EXIT -"))
        self.assertEqual(z.wait_exit(), 0)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--zarkel", required=True, help="the zarkel binary")
    parser.add_argument("--logs", help="folder to keep the session's logs in")
    parser.add_argument(
        "--time-scale", type=float, default=1.0, help="factor for every wait (sanitizer builds)"
    )
    OPTIONS, rest = parser.parse_known_args()
    global SHORT, LONG
    SHORT, LONG = e2e.scale_waits(OPTIONS.time_scale)
    OPTIONS.zarkel = os.path.abspath(OPTIONS.zarkel)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
