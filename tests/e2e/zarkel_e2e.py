#!/usr/bin/python3
"""Whole-program tests of Zarkel on a real X display.

Each test starts the built zarkel in a fresh temporary working directory on
a private Xvfb display with openbox as the window manager, drives it as a
person would -- real pointer clicks (xdotool) at the places the
accessibility bus reports for each control, real typing -- and reads what is
on screen through AT-SPI, the interface a screen reader uses: names, roles,
texts of the message boxes, the progress bar's value. The window manager's
view (frames, allowed actions, the active window, stacking) is read with
xprop, xwininfo and xdotool.

Run with Debian's /usr/bin/python3, which holds pyatspi:

    /usr/bin/python3 zarkel_e2e.py --zarkel build/dev/bin/zarkel \\
        --screenshots build/dev/e2e-screenshots [unittest arguments]

Every wait is a bounded poll on a condition.
"""

import argparse
import os
import re
import sys
import time
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop_session import DesktopSession, Timeout, wait_until  # noqa: E402

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024
ADDRESS = "https://www.zarkel.example/"

TO_TOO_SMALL = 'Please assign a "To" - value greater than 1!'
TO_NOT_ABOVE_FROM = '"To" - value must be greater than "From" - value!'
NAME_EXISTS = "A directory with the specified name already exists, please restart in an empty directory!"
DONE = "Done!"

# _MOTIF_WM_HINTS function bits.
MWM_FUNC_ALL, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x01, 0x10, 0x20

# Bounds of the waits, in seconds, for the development build; main() scales
# them by --time-scale (the sanitizer build answers several times slower).
SHORT = 10
LONG = 30

# A run of n directories takes 1 + 0.008 n s at the least, longer on a busy
# machine. A test that acts or looks during a run makes it long enough for
# every step it takes meanwhile, whatever the load: these many directories,
# 5 s at the least, ten times what the steps take on a loaded machine.
LONG_RUN = 500

OPTIONS = None  # the command line: zarkel binary, screenshot folder
SESSION = None  # the one private desktop of this process

pyatspi = None
Atspi = None
GLib = None


def setUpModule():
    global SESSION, pyatspi, Atspi, GLib
    # pyatspi's own calls into deprecated Atspi functions are not ours to fix
    # (set here, inside the runner's own warning settings).
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
    warnings.filterwarnings("ignore", category=ImportWarning)
    logs = os.path.join(OPTIONS.screenshots, "logs", OPTIONS.tag)
    SESSION = DesktopSession(keep_dir=logs, screen=(SCREEN_WIDTH, SCREEN_HEIGHT)).start()
    # The bindings talk to the buses of the private session.
    os.environ["DISPLAY"] = SESSION.env["DISPLAY"]
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = SESSION.env["DBUS_SESSION_BUS_ADDRESS"]
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi as atspi_module
    from gi.repository import GLib as glib_module

    import pyatspi as pyatspi_module

    pyatspi, Atspi, GLib = pyatspi_module, atspi_module, glib_module
    # Read every state and name afresh from the program instead of a cache
    # that only events would keep up to date.
    pyatspi.Registry.getDesktop(0).set_cache_mask(Atspi.Cache.NONE)


def tearDownModule():
    if SESSION is not None:
        SESSION.close()


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def poll(condition, timeout, what, interval=0.02):
    return wait_until(condition, timeout, what, interval=interval, idle=pump)


def safe(getter, default=None):
    """Reads from an accessible that may vanish meanwhile (a closed box)."""
    try:
        return getter()
    except Exception:  # GLib.Error from a gone object, or a broken reference
        return default


def role_of(acc):
    """The control's role, a pyatspi.ROLE_* value. Compared as such: the names
    at-spi2-core gives the roles change between its releases ("push button"
    became "button")."""
    return safe(acc.getRole)


def role_name(acc):
    """The role's name, for messages only."""
    return safe(acc.getRoleName, "")


def name_of(acc):
    return safe(lambda: acc.name, "")


def line_name(acc):
    """What a line of the directory list shows: its accessible name without
    what it adds for screen readers (", drive", ", open directory",
    ", expanded", ", level 3")."""
    return re.sub(r"(, drive)?(, open directory|, expanded)?, level \d+$", "", name_of(acc)).strip()


def has_state(acc, state):
    return bool(safe(lambda: acc.getState().contains(state), False))


def showing(acc):
    return has_state(acc, pyatspi.STATE_SHOWING)


def descendants(acc):
    """acc and everything below it, depth first."""
    found = [acc]
    for index in range(safe(lambda: acc.childCount, 0)):
        child = safe(lambda: acc.getChildAtIndex(index))
        if child is not None:
            found.extend(descendants(child))
    return found


def text_of(acc):
    def read():
        text = acc.queryText()
        return text.getText(0, -1)

    return safe(read, None)


def extents(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


class Program:
    """The running zarkel, seen through AT-SPI and the X server."""

    def __init__(self, test_name, workdir, shots, extra_env=None):
        self.test_name = test_name
        self.workdir = workdir
        self.shots = shots
        env = dict(SESSION.env)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_QPA_PLATFORM"] = "xcb"
        # The suites that take these helpers have no scale factor of their own.
        if getattr(OPTIONS, "scale_factor", None):
            env["QT_SCALE_FACTOR"] = OPTIONS.scale_factor
        env.update(extra_env or {})
        self.log_name = "zarkel-" + test_name
        self.process = SESSION.processes.start(self.log_name, [OPTIONS.zarkel], env, cwd=workdir)
        self.pid = self.process.pid
        self.app = poll(self._find_app, SHORT, "zarkel on the accessibility bus")
        self.main = poll(self._find_main, SHORT, "the main window")
        # Qt 6.4 reports places on the accessibility bus in its own scaled
        # pixels, not the screen's, when QT_SCALE_FACTOR is set: the ratio
        # of the main window's two widths turns one into the other.
        (wid,) = poll(lambda: self.x_window("Zarkel"), SHORT, "the main window on the X server")
        self.pixel_ratio = self.x_client_size(wid)[0] / extents(self.main)[2]

    # ----- finding things -----

    def _find_app(self):
        self.check_running()
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(safe(lambda: desktop.childCount, 0)):
            app = safe(lambda: desktop.getChildAtIndex(index))
            if app is not None and safe(app.get_process_id) == self.pid:
                return app
        return None

    def top_levels(self):
        self.check_running()
        found = []
        for index in range(safe(lambda: self.app.childCount, 0)):
            window = safe(lambda: self.app.getChildAtIndex(index))
            if window is not None:
                found.append(window)
        return found

    def _find_main(self):
        for window in self.top_levels():
            if name_of(window) == "Zarkel" and showing(window):
                if any(name_of(a) == "Start!" for a in descendants(window)):
                    return window
        return None

    def control(self, role, name, within=None):
        """The one showing control with this role and name."""
        window = within if within is not None else self.main
        matches = [
            a
            for a in descendants(window)
            if role_of(a) == role and name_of(a) == name and showing(a)
        ]
        if len(matches) != 1:
            raise AssertionError(
                "expected one %s %r, found %d; the window holds: %s"
                % (pyatspi.Role(role), name, len(matches), self.describe(window))
            )
        return matches[0]

    def describe(self, window):
        return ", ".join(
            "%s %r" % (role_name(a), name_of(a)) for a in descendants(window)[1:] if showing(a)
        )

    def field(self, name, within=None):
        return self.control(pyatspi.ROLE_TEXT, name, within)

    def field_text(self, name, within=None):
        return text_of(self.field(name, within))

    def progress_window(self):
        """The progress window when it is on screen, else None."""
        for window in self.top_levels():
            if window != self.main and showing(window):
                if any(role_of(a) == pyatspi.ROLE_PROGRESS_BAR for a in descendants(window)):
                    return window
        return None

    def progress_bar(self, window):
        bars = [a for a in descendants(window) if role_of(a) == pyatspi.ROLE_PROGRESS_BAR]
        return bars[0]

    def progress_value(self, window):
        return safe(lambda: self.progress_bar(window).queryValue().currentValue)

    def new_dir_dialog(self):
        for window in self.top_levels():
            if name_of(window) == "New dir" and showing(window):
                return window
        return None

    def message_box(self):
        """The message box or error box on screen, else None."""
        for window in self.top_levels():
            if window == self.main or not showing(window):
                continue
            if name_of(window) == "Zarkel" and role_of(window) in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                return window
        return None

    def box_text(self, box):
        """The text a screen reader reads from a box: its text labels."""
        texts = [
            name_of(a)
            for a in descendants(box)[1:]
            if role_of(a) in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC) and name_of(a) and showing(a)
        ]
        return "\n".join(texts)

    def box_icons(self, box):
        return [name_of(a) for a in descendants(box)[1:] if role_of(a) in (pyatspi.ROLE_IMAGE, pyatspi.ROLE_ICON)]

    def list_items(self):
        listbox = self.control(pyatspi.ROLE_LIST, "Directories")
        return [line_name(a) for a in descendants(listbox)[1:] if role_of(a) == pyatspi.ROLE_LIST_ITEM]

    # ----- acting as the user -----

    def centre(self, acc):
        x, y, width, height = extents(acc)
        if width <= 0 or height <= 0:
            raise AssertionError("%s %r has no place on screen" % (role_name(acc), name_of(acc)))
        return [str(int((v + d / 2) * self.pixel_ratio)) for v, d in ((x, width), (y, height))]

    def click(self, acc, repeat=1):
        argv = ["xdotool", "mousemove", *self.centre(acc), "click"]
        if repeat > 1:
            argv += ["--repeat", str(repeat), "--delay", "80"]
        SESSION.run(argv + ["1"])

    def press(self, acc):
        """Moves the pointer onto acc and holds the left button down."""
        SESSION.run(["xdotool", "mousemove", *self.centre(acc), "mousedown", "1"])

    def release(self):
        SESSION.run(["xdotool", "mouseup", "1"])

    def key(self, *keys):
        SESSION.run(["xdotool", "key", "--delay", "30", *keys])

    def type_into(self, field, text):
        """Clicks into the field, clears it and types text, as a person would."""
        self.click(field)
        poll(lambda: has_state(field, pyatspi.STATE_FOCUSED), SHORT, "the focus in the field")
        self.key("ctrl+a", "BackSpace")
        poll(lambda: text_of(field) == "", SHORT, "the field to be cleared")
        if text:
            SESSION.run(["xdotool", "type", "--delay", "15", "--", text])
        try:
            poll(lambda: text_of(field) == text, SHORT, "the typed text %r" % text)
        except Timeout:
            raise AssertionError("typed %r, the field holds %r" % (text, text_of(field)))

    def fill(self, base=None, start=None, stop=None):
        for name, text in (("Base Name", base), ("From", start), ("To", stop)):
            if text is not None:
                self.type_into(self.field(name), text)

    def start_button(self):
        return self.control(pyatspi.ROLE_PUSH_BUTTON, "Start!")

    def wait_box(self, timeout=None):
        return poll(self.message_box, timeout or LONG, "a message box")

    def start_and_minimise(self, count):
        """Starts a run of count directories and minimises the main window
        while it goes on; returns the progress window's accessible, the main
        window's X window and the progress window's."""
        self.fill("Dir", "1", str(count))
        self.click(self.start_button())
        window = poll(self.progress_window, SHORT, "the progress window")
        (main,) = self.x_window("Zarkel")
        (progress,) = poll(lambda: self.x_window("Progress"), SHORT, "the progress window mapped")
        SESSION.run(["xdotool", "windowminimize", main])
        poll(lambda: not self.x_window("Progress"), SHORT, "the progress window hidden with the main one")
        return window, main, progress

    def restore(self, main):
        """Restores the minimised main window and waits until the window
        manager shows it in full where it was, as a person waits for it
        before clicking into it: openbox draws a window it restores growing
        out of the foot of the screen for 150 ms, a title bar high, and a
        click meanwhile lands on the desktop (taking the focus from every
        window) or on that title bar, not in the window."""
        SESSION.run(["xdotool", "windowactivate", main])

        def shown_in_full():
            # Within a pixel or two: fluxbox, for one, counts its frame's
            # border in the frame's extents a pixel off.
            viewable = "IsViewable" in SESSION.run(["xwininfo", "-id", main])
            return viewable and all(
                abs(shown - full) <= 2 for shown, full in zip(self.x_outer(main), self.x_frame(main))
            )

        poll(shown_in_full, SHORT, "the main window restored in full")

    def wait_active(self, window, what="the box"):
        """Waits until the window holds the keyboard focus, as a person
        waits to see a box active before pressing a key into it: a window
        manager under load may hand the focus to a new window some time after
        mapping it, and a key sent before that goes to the window behind."""
        poll(lambda: has_state(window, pyatspi.STATE_ACTIVE), SHORT, "%s to take the keyboard focus" % what)

    def dismiss(self, box, how="click"):
        if how == "click":
            self.click(self.control(pyatspi.ROLE_PUSH_BUTTON, "OK", within=box))
        else:
            self.wait_active(box)
            self.key(how)
        poll(lambda: not showing(box), SHORT, "the box to close")

    # ----- the window manager's view -----

    def x_window(self, title):
        """The X window of a shown top-level of the program, by its title."""
        out = SESSION.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.pid), "--name", title],
            check=False,
        )
        exact = []
        for wid in out.split():
            name = SESSION.run(["xdotool", "getwindowname", wid], check=False).strip()
            if re.fullmatch(title, name):
                exact.append(wid)
        return exact

    def x_prop(self, wid, prop):
        return SESSION.run(["xprop", "-id", wid, prop], check=False)

    def x_frame(self, wid):
        """Left, top, width, height of the window with its frame."""
        # xwininfo, not xdotool getwindowgeometry, which counts the frame's
        # offset twice for a window the manager has reparented.
        info = SESSION.run(["xwininfo", "-id", wid])

        def number(label):
            return int(re.search(label + r":\s+(-?\d+)", info).group(1))

        x, y = number("Absolute upper-left X"), number("Absolute upper-left Y")
        w, h = number("Width"), number("Height")
        match = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.x_prop(wid, "_NET_FRAME_EXTENTS"))
        left, right, top, bottom = (int(v) for v in match.groups()) if match else (0, 0, 0, 0)
        return x - left, y - top, w + left + right, h + top + bottom

    def x_outer(self, wid):
        """Left, top, width, height of what the window manager shows of the
        window: the root window's child that holds it (its frame), border
        included."""
        while True:
            tree = SESSION.run(["xwininfo", "-tree", "-id", wid])
            root = re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1)
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1)
            if parent == root:
                break
            wid = parent
        info = SESSION.run(["xwininfo", "-id", wid])

        def number(label):
            return int(re.search(label + r":\s+(-?\d+)", info).group(1))

        border = number("Border width")
        return (
            number("Absolute upper-left X") - border,
            number("Absolute upper-left Y") - border,
            number("Width") + 2 * border,
            number("Height") + 2 * border,
        )

    def x_client_size(self, wid):
        info = SESSION.run(["xwininfo", "-id", wid])
        return tuple(int(re.search(k + r":\s+(\d+)", info).group(1)) for k in ("Width", "Height"))

    def motif_functions(self, wid):
        """The functions the window asks of the manager (_MOTIF_WM_HINTS)."""
        match = re.search(r"= (0x[0-9a-f]+), (0x[0-9a-f]+)", self.x_prop(wid, "_MOTIF_WM_HINTS"))
        if not match or not int(match.group(1), 16) & 1:
            return MWM_FUNC_ALL
        return int(match.group(2), 16)

    def active_window_title(self):
        out = SESSION.run(["xdotool", "getactivewindow", "getwindowname"], check=False)
        return out.strip()

    def screenshot(self, what, windows, margin=0):
        """Saves the screen region holding the given X windows as PNG."""
        frames = [self.x_frame(w) for w in windows]
        left = max(0, min(f[0] for f in frames) - margin)
        top = max(0, min(f[1] for f in frames) - margin)
        right = min(SCREEN_WIDTH, max(f[0] + f[2] for f in frames) + margin)
        bottom = min(SCREEN_HEIGHT, max(f[1] + f[3] for f in frames) + margin)
        path = os.path.join(self.shots, "%s-%s.png" % (self.test_name, what))
        SESSION.run(
            [
                "import",
                "-window",
                "root",
                "-crop",
                "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                "+repage",
                path,
            ]
        )
        return path

    # ----- the process -----

    def check_running(self):
        code = self.process.poll()
        if code is not None:
            raise AssertionError(
                "zarkel ended unexpectedly with %d:\n%s" % (code, SESSION.processes.log_text(self.log_name))
            )

    def wait_exit(self, timeout=None):
        deadline = time.monotonic() + (SHORT if timeout is None else timeout)
        while self.process.poll() is None and time.monotonic() < deadline:
            pump()
            time.sleep(0.02)
        return self.process.poll()

    def stop(self):
        if self.process.poll() is None:
            SESSION.processes.stop(self.process)


def centred_on_screen(left, top, width, height):
    """Whether a frame of that place and size is centred on the screen. At a
    scale factor of n, Qt places a window only on every n-th pixel of the
    screen (its own pixels are n of the screen's): the centre may be missed
    by up to n - 1 of them."""
    slack = int(float(getattr(OPTIONS, "scale_factor", None) or 1)) - 1
    return (
        abs(left - (SCREEN_WIDTH - width) // 2) <= slack
        and abs(top - (SCREEN_HEIGHT - height) // 2) <= slack
    )


def names_on_disk(folder):
    return sorted(os.listdir(folder))


class ZarkelOnScreen(unittest.TestCase):
    def setUp(self):
        # The session's folder is private to this run; the working directory
        # inside it is named after the test, as the list shows it.
        self.workdir = os.path.join(SESSION.root, self._testMethodName.replace("test_", "", 1))
        os.mkdir(self.workdir)
        self.programs = []

    def launch(self, subdirs=(), extra_env=None):
        for name in subdirs:
            os.makedirs(os.path.join(self.workdir, name), exist_ok=True)
        name = self._testMethodName + ("-%d" % len(self.programs) if self.programs else "")
        program = Program(name, self.workdir, OPTIONS.screenshots, extra_env)
        self.programs.append(program)
        return program

    def tearDown(self):
        for program in self.programs:
            crashed = program.process.poll()
            program.stop()
            log = SESSION.processes.log_text(program.log_name)
            if log.strip():
                sys.stderr.write("--- zarkel's output (%s) ---\n%s\n" % (program.test_name, log))
            if crashed not in (None, 0):
                self.fail("zarkel ended with %d during the test" % crashed)
            # A request the program sends the window manager comes back to
            # the program itself when it goes to the root window's own
            # listeners, and Qt says so on the terminal.
            self.assertNotIn("Unhandled client message", log)

    # ----- what the user sees at start -----

    def test_controls_expose_names_and_roles(self):
        z = self.launch()
        for role, name in (
            (pyatspi.ROLE_PUSH_BUTTON, "Start!"),
            (pyatspi.ROLE_PUSH_BUTTON, "- EXIT -"),
            (pyatspi.ROLE_PUSH_BUTTON, "NEW..."),
            (pyatspi.ROLE_TEXT, "Base Name"),
            (pyatspi.ROLE_TEXT, "From"),
            (pyatspi.ROLE_TEXT, "To"),
            (pyatspi.ROLE_LIST, "Directories"),
            (pyatspi.ROLE_LINK, ADDRESS),
            (pyatspi.ROLE_LABEL, "From:"),
            (pyatspi.ROLE_LABEL, "To:"),
        ):
            with self.subTest(role=role, name=name):
                z.control(role, name)
        with self.subTest("drive chooser"):
            combos = [a for a in descendants(z.main) if role_of(a) == pyatspi.ROLE_COMBO_BOX and showing(a)]
            self.assertEqual(len(combos), 1, z.describe(z.main))
            combo = combos[0]
            self.assertIn(
                "Drive", (name_of(combo), safe(lambda: combo.description, "")), "name or description"
            )
            # The keyboard starts on the drive chooser.
            poll(lambda: has_state(combo, pyatspi.STATE_FOCUSED), SHORT, "the focus on the drive chooser")
        with self.subTest("Tab order with the real keyboard"):
            order = [
                combo,
                z.control(pyatspi.ROLE_LIST, "Directories"),
                z.field("Base Name"),
                z.field("From"),
                z.field("To"),
                combo,
            ]
            for before, after in zip(order, order[1:]):
                poll(lambda: has_state(before, pyatspi.STATE_FOCUSED), SHORT, "the focus before Tab")
                z.key("Tab")
                poll(
                    lambda: has_state(after, pyatspi.STATE_FOCUSED),
                    SHORT,
                    "Tab from %s to %s" % (name_of(before) or role_name(before), name_of(after)),
                )
        with self.subTest("fields start empty"):
            for name in ("Base Name", "From", "To"):
                self.assertEqual(z.field_text(name), "", name)
        with self.subTest("the list shows the start directory"):
            self.assertIn(os.path.basename(self.workdir), z.list_items())

        (wid,) = z.x_window("Zarkel")
        z.screenshot("main", [wid])
        with self.subTest("fixed size, no maximise box, centred"):
            actions = z.x_prop(wid, "_NET_WM_ALLOWED_ACTIONS")
            self.assertIn("_NET_WM_ACTION_MINIMIZE", actions)
            self.assertIn("_NET_WM_ACTION_CLOSE", actions)
            self.assertNotIn("_NET_WM_ACTION_MAXIMIZE_HORZ", actions)
            self.assertNotIn("_NET_WM_ACTION_RESIZE", actions)
            self.assertFalse(z.motif_functions(wid) & (MWM_FUNC_ALL | MWM_FUNC_MAXIMIZE))
            left, top, width, height = z.x_frame(wid)
            self.assertTrue(
                centred_on_screen(left, top, width, height),
                "frame %dx%d at %d,%d" % (width, height, left, top),
            )

    def test_windows_open_centred_on_their_outer_size(self):
        # The frame's size may reach the program only after the window is on
        # screen; each launch must still centre every window on its outer
        # size the first time, and leave it there.
        def centred(frame):
            return centred_on_screen(*frame)

        def settled_frame(title):
            (wid,) = poll(lambda: z.x_window(title), SHORT, "%s on screen" % title)
            poll(lambda: "=" in z.x_prop(wid, "_NET_FRAME_EXTENTS"), SHORT, "the frame of %s" % title)
            return wid, z.x_frame(wid)

        for launch in range(10):
            with self.subTest(launch=launch):
                z = self.launch()
                main, main_frame = settled_frame("Zarkel")
                self.assertTrue(centred(main_frame), "main window at %r" % (main_frame,))

                new = z.control(pyatspi.ROLE_PUSH_BUTTON, "NEW...")
                z.click(new)
                poll(z.new_dir_dialog, SHORT, "the New dir dialog")
                dialog, dialog_frame = settled_frame("New dir")
                self.assertTrue(centred(dialog_frame), "dialog at %r" % (dialog_frame,))
                z.key("Escape")
                poll(lambda: not z.x_window("New dir"), SHORT, "the dialog to close")
                z.click(new)
                poll(z.new_dir_dialog, SHORT, "the dialog again")
                dialog, again = settled_frame("New dir")
                self.assertEqual(again, dialog_frame, "the dialog stays where it opened")
                z.key("Escape")
                poll(lambda: not z.x_window("New dir"), SHORT, "the dialog to close")

                z.fill(start="", stop="")
                z.click(z.start_button())
                box = z.wait_box(SHORT)
                (wid,) = [w for w in z.x_window("Zarkel") if w != main]
                poll(lambda: "=" in z.x_prop(wid, "_NET_FRAME_EXTENTS"), SHORT, "the frame of the box")
                box_frame = z.x_frame(wid)
                self.assertTrue(centred(box_frame), "box at %r" % (box_frame,))
                z.dismiss(box, "Return")
                self.assertEqual(z.x_frame(main), main_frame, "the main window stays where it opened")
                z.stop()
                self.programs.remove(z)

    # ----- the batch run -----

    def test_batch_succeeds(self):
        z = self.launch()
        # A first short run puts the progress window on the accessibility
        # bus, so that its bar can be read before "Start!" is pressed: the
        # value a run starts from, whenever the first sample comes.
        z.fill("First", "1", "2")
        z.click(z.start_button())
        box = z.wait_box()
        window = z.progress_window()
        self.assertIsNotNone(window, "the progress window stays up under Done!")
        z.dismiss(box)
        poll(lambda: not showing(window), SHORT, "the progress window to hide")

        # Over 100 steps: every whole value from 0 to 100 may show, and the
        # run lasts long enough for the checks made during it.
        count = LONG_RUN
        z.fill("Dir", "1", str(count + 1))
        seen = [z.progress_value(window)]
        z.click(z.start_button())
        poll(lambda: showing(window), SHORT, "the progress window")

        def box_or_sample():
            box = z.message_box()
            if box is not None:
                return box
            value = z.progress_value(window)
            if value is not None and seen[-1] != value:
                seen.append(value)
            return None

        # What holds while the run goes on (its opening pause is one second).
        (wid,) = poll(lambda: z.x_window("Progress"), SHORT, "the progress window mapped")
        with self.subTest("progress window during the run"):
            self.assertIn(
                "Working.....", [name_of(a) for a in descendants(window) if role_of(a) == pyatspi.ROLE_LABEL]
            )
            poll(lambda: z.active_window_title() == "Progress", SHORT, "the progress window active")
            poll(
                lambda: "_NET_WM_STATE_ABOVE" in z.x_prop(wid, "_NET_WM_STATE"),
                SHORT,
                "the progress window on top",
            )
            self.assertEqual(z.x_prop(wid, "_NET_FRAME_EXTENTS").split("=")[-1].strip(), "0, 0, 0, 0")
            left, top, width, height = z.x_frame(wid)
            self.assertTrue(centred_on_screen(left, top, width, height), (left, top, width, height))
            self.assertIsNone(z.message_box(), "checked before the end of the run")
        box_or_sample()
        z.screenshot("progress", [wid], margin=4)

        box = poll(box_or_sample, LONG, "the end of the run", interval=0.002)
        self.assertEqual(z.box_text(box), DONE)
        self.assertEqual(name_of(box), "Zarkel")
        sys.stderr.write("progress values seen: %s\n" % " ".join("%g" % v for v in seen))
        expected = set(range(0, 101))
        with self.subTest("values the run set", seen=seen):
            self.assertEqual(seen[0], 0)
            self.assertTrue(set(seen) <= expected, seen)
            self.assertEqual(seen, sorted(seen))
            self.assertGreater(len(seen), 2, "no value between 0 and 100 was seen")
        with self.subTest("while Done! is shown"):
            self.assertTrue(showing(window), "progress window still shown")
            self.assertEqual(z.progress_value(window), 100)
            # Not on top of the program's own box.
            poll(
                lambda: "_NET_WM_STATE_ABOVE" not in z.x_prop(wid, "_NET_WM_STATE"),
                SHORT,
                "the progress window among the ordinary windows",
            )
            # The list is refreshed before the box.
            self.assertIn("Dir%d" % (count + 1), z.list_items())
        z.screenshot("message", z.x_window("Zarkel"), margin=4)
        z.dismiss(box, "Return")

        poll(lambda: not showing(window), SHORT, "the progress window to hide")
        self.assertEqual(z.progress_value(window), 0)
        self.assertEqual(
            names_on_disk(self.workdir),
            sorted(["First1", "First2"] + ["Dir%d" % i for i in range(1, count + 2)]),
        )
        self.assertEqual(
            [z.field_text(n) for n in ("Base Name", "From", "To")],
            ["Dir", "1", str(count + 1)],
            "fields kept",
        )
        z.screenshot("main-after-run", z.x_window("Zarkel"))

    def test_refusals_empty_the_range(self):
        z = self.launch()
        z.fill(base="Dir")
        # One row for each way of closing the box; the rules of the range
        # are the creation tests'.
        cases = (
            # tag, From, To, message, how the box is closed
            ("both empty", "", "", TO_TOO_SMALL, "Return"),
            ("To 1 above From 0", "0", "1", TO_TOO_SMALL, "Escape"),
            ("To equal to From", "3", "3", TO_NOT_ABOVE_FROM, "click"),
        )
        for tag, start, stop, message, how in cases:
            with self.subTest(tag):
                z.fill(start=start, stop=stop)
                z.click(z.start_button())
                box = z.wait_box(SHORT)
                self.assertEqual(z.box_text(box), message)
                self.assertEqual(z.box_icons(box), [], "a message box has no icon")
                self.assertIsNone(z.progress_window())
                if tag == "To equal to From":
                    z.screenshot("message", z.x_window("Zarkel"), margin=4)
                z.dismiss(box, how)
                self.assertEqual([z.field_text("From"), z.field_text("To")], ["", ""])
                self.assertEqual(z.field_text("Base Name"), "Dir")
                self.assertEqual(names_on_disk(self.workdir), [])

    def test_conversion_error_box(self):
        z = self.launch()
        z.fill("Dir", "abc", "5")
        z.click(z.start_button())
        box = z.wait_box(SHORT)
        self.assertEqual(name_of(box), "Zarkel")
        self.assertEqual(z.box_text(box), "'abc' is not a valid integer value.")
        self.assertEqual(len(z.box_icons(box)), 1, "the error icon")
        self.assertIsNone(z.progress_window())
        z.screenshot("error", z.x_window("Zarkel"), margin=4)
        z.dismiss(box)
        self.assertEqual([z.field_text("From"), z.field_text("To")], ["abc", "5"])
        self.assertEqual(names_on_disk(self.workdir), [])

    def test_error_box_of_a_huge_number_fits_the_screen(self):
        # Twenty thousand digits in "From" (put there through the field's
        # editable text, as typing them would take minutes): the box, frame
        # and all, stays on the screen, OK is pressed with the pointer, and a
        # screen reader still reads the whole text.
        z = self.launch()
        (main,) = poll(lambda: z.x_window("Zarkel"), SHORT, "the main window on screen")
        z.fill("Dir", None, "5")
        digits = "9" * 20000
        field = z.field("From")
        field.queryEditableText().setTextContents(digits)
        poll(lambda: text_of(field) == digits, SHORT, "the digits in From")
        z.click(z.start_button())
        box = z.wait_box(SHORT)
        (wid,) = poll(lambda: [w for w in z.x_window("Zarkel") if w != main], SHORT, "the box on screen")
        poll(lambda: "=" in z.x_prop(wid, "_NET_FRAME_EXTENTS"), SHORT, "the frame of the box")
        left, top, width, height = z.x_frame(wid)
        self.assertTrue(
            left >= 0 and top >= 0 and left + width <= SCREEN_WIDTH and top + height <= SCREEN_HEIGHT,
            "box at %r" % ((left, top, width, height),),
        )
        self.assertEqual(z.box_text(box), "'%s' is not a valid integer value." % digits)
        z.dismiss(box)
        self.assertEqual(z.field_text("From"), digits)

    def test_existing_name_stops_the_run(self):
        z = self.launch(subdirs=["Dir3"])
        z.fill("Dir", "1", "5")
        z.click(z.start_button())
        window = poll(z.progress_window, SHORT, "the progress window")
        box = z.wait_box()
        self.assertEqual(z.box_text(box), NAME_EXISTS)
        self.assertTrue(showing(window))
        self.assertEqual(z.progress_value(window), 25)
        z.dismiss(box)
        poll(lambda: not showing(window), SHORT, "the progress window to hide")
        self.assertIsNone(z.message_box(), "no Done! after the stop")
        self.assertEqual(z.progress_value(window), 0)
        self.assertEqual(names_on_disk(self.workdir), ["Dir1", "Dir2", "Dir3"])
        self.assertEqual([z.field_text(n) for n in ("Base Name", "From", "To")], ["Dir", "", ""])
        self.assertTrue({"Dir1", "Dir2"} <= set(z.list_items()), "list refreshed")

    def test_double_click_on_start_runs_a_batch_inside_the_pause(self):
        z = self.launch()
        z.fill("Dir", "1", "3")
        z.click(z.start_button(), repeat=2)
        # The inner batch makes the whole range during the outer one's pause...
        box = z.wait_box()
        self.assertEqual(z.box_text(box), DONE)
        z.dismiss(box)
        # ...and the outer one then meets Dir1.
        box = z.wait_box()
        self.assertEqual(z.box_text(box), NAME_EXISTS)
        z.dismiss(box)
        self.assertEqual(names_on_disk(self.workdir), ["Dir1", "Dir2", "Dir3"])
        self.assertEqual([z.field_text("From"), z.field_text("To")], ["", ""])
        poll(lambda: z.progress_window() is None, SHORT, "the progress window to hide")

    def test_minimising_hides_the_progress_window(self):
        z = self.launch()
        # A long range keeps the run going while the windows are minimised.
        window, main, progress = z.start_and_minimise(LONG_RUN)
        self.assertIsNone(z.message_box())
        SESSION.run(["xdotool", "windowactivate", main])
        back = poll(lambda: z.x_window("Progress"), SHORT, "the progress window back with the main one")
        self.assertEqual(back, [progress], "the same X window comes back, not a new one")
        box = z.wait_box(LONG)
        self.assertEqual(z.box_text(box), DONE)
        self.assertTrue(showing(window))
        z.dismiss(box)
        self.assertEqual(len(names_on_disk(self.workdir)), LONG_RUN)

    def start_after_minimising(self, restored):
        """Minimises the main window during a run, restores it during the
        run or after it, then checks that every later "Start!" shows the
        progress window normal, on top and active, whatever the window
        manager did to it meanwhile, and leaves the main window as it is.
        The progress window is the same X window throughout: shown again,
        not made anew (which a screen reader would take for a new window)."""
        z = self.launch()
        window, main, progress = z.start_and_minimise(LONG_RUN)
        if restored == "during the run":
            z.restore(main)
            back = poll(lambda: z.x_window("Progress"), SHORT, "the progress window back with the main one")
            self.assertEqual(back, [progress], "the same X window comes back")
        box = z.wait_box(LONG)
        self.assertEqual(z.box_text(box), DONE)
        z.dismiss(box)
        poll(lambda: not showing(window), SHORT, "the progress window to hide")
        if restored == "after the run":
            z.restore(main)

        # Each run lasts long enough for the looks taken during it.
        for run in (1, 2):
            z.fill("Next%d-" % run, "1", str(LONG_RUN))
            z.click(z.start_button())
            shown = poll(lambda: z.x_window("Progress"), SHORT, "run %d: the progress window shown" % run)
            self.assertEqual(shown, [progress], "run %d: the same X window is shown again" % run)
            poll(
                lambda: z.active_window_title() == "Progress",
                SHORT,
                "run %d: the progress window active" % run,
            )
            self.assertIn("Normal", z.x_prop(progress, "WM_STATE"))
            poll(
                lambda: "_NET_WM_STATE_ABOVE" in z.x_prop(progress, "_NET_WM_STATE"),
                SHORT,
                "run %d: the progress window on top" % run,
            )
            box = z.wait_box(LONG)
            self.assertEqual(z.box_text(box), DONE)
            self.assertIn("Normal", z.x_prop(main, "WM_STATE"), "the main window stays normal")
            self.assertNotIn("_NET_WM_STATE_HIDDEN", z.x_prop(main, "_NET_WM_STATE"))
            z.dismiss(box)
            poll(lambda: not z.x_window("Progress"), SHORT, "run %d: the progress window to hide" % run)
        self.assertEqual(len(names_on_disk(self.workdir)), 3 * LONG_RUN)

    def test_start_after_restoring_during_a_run_shows_the_progress_window(self):
        self.start_after_minimising("during the run")

    def test_start_after_a_run_that_ended_minimised_shows_the_progress_window(self):
        self.start_after_minimising("after the run")

    def test_alt_f4_on_the_progress_window_only_hides_it(self):
        z = self.launch()
        # Long enough for the key to come within the run.
        z.fill("Dir", "1", str(LONG_RUN))
        z.click(z.start_button())
        window = poll(z.progress_window, SHORT, "the progress window")
        poll(lambda: z.active_window_title() == "Progress", SHORT, "the progress window active")
        z.key("alt+F4")
        poll(lambda: not showing(window), SHORT, "the progress window to hide")
        box = z.wait_box(LONG)
        self.assertEqual(z.box_text(box), DONE)
        z.dismiss(box)
        self.assertIsNone(z.wait_exit(0), "the program goes on")
        self.assertEqual(len(names_on_disk(self.workdir)), LONG_RUN)

    def test_double_scale_factor(self):
        if OPTIONS.scale_factor:
            self.skipTest("the whole suite runs at a scale factor")
        plain = self.launch()
        (wid,) = plain.x_window("Zarkel")
        size = plain.x_client_size(wid)
        plain.stop()
        self.programs.remove(plain)
        z = self.launch(extra_env={"QT_SCALE_FACTOR": "2"})
        (wid,) = z.x_window("Zarkel")
        self.assertEqual(z.x_client_size(wid), (2 * size[0], 2 * size[1]))
        z.screenshot("main-x2", [wid])
        # The pointer still lands where the accessibility bus says.
        z.fill("Dir", "", "")
        z.click(z.start_button())
        box = z.wait_box(SHORT)
        self.assertEqual(z.box_text(box), TO_TOO_SMALL)
        z.screenshot("message-x2", z.x_window("Zarkel"), margin=4)
        z.dismiss(box)

    # ----- the link label -----

    def test_link_shows_its_hint(self):
        z = self.launch()
        link = z.control(pyatspi.ROLE_LINK, ADDRESS)

        def hint():
            for window in z.top_levels():
                if role_of(window) == pyatspi.ROLE_TOOL_TIP and showing(window):
                    texts = [name_of(a) for a in descendants(window)]
                    return window if "Click here!" in texts else None
            return None

        x, y = z.centre(link)
        started = time.monotonic()
        SESSION.run(["xdotool", "mousemove", x, y])
        poll(hint, SHORT, "the hint Click here!")
        self.assertGreaterEqual(time.monotonic() - started, 0.4, "shown after a rest of 500 ms")
        (main,) = z.x_window("Zarkel")
        z.screenshot("hint", [main], margin=30)
        SESSION.run(["xdotool", "mousemove", x, str(int(y) - 40)])
        poll(lambda: hint() is None, SHORT, "the hint to go when the pointer leaves")

    # ----- NEW... -----

    def test_new_directory_dialog(self):
        z = self.launch()
        new = z.control(pyatspi.ROLE_PUSH_BUTTON, "NEW...")

        z.click(new)
        dialog = poll(z.new_dir_dialog, SHORT, "the New dir dialog")
        (wid,) = z.x_window("New dir")
        with self.subTest("first opening"):
            poll(
                lambda: has_state(z.control(pyatspi.ROLE_PUSH_BUTTON, "OK", dialog), pyatspi.STATE_FOCUSED),
                SHORT,
                "the focus on OK",
            )
            self.assertEqual(z.field_text("New directory name", dialog), "")
            # Closing kept among the functions the window manager is asked
            # for (Alt+F4 is a close request), but not every function.
            self.assertEqual(z.motif_functions(wid) & (MWM_FUNC_ALL | MWM_FUNC_CLOSE), MWM_FUNC_CLOSE)
            self.assertNotIn("_NET_WM_ACTION_RESIZE", z.x_prop(wid, "_NET_WM_ALLOWED_ACTIONS"))
        z.type_into(z.field("New directory name", dialog), "Fresh")
        z.screenshot("dialog", [wid] + z.x_window("Zarkel"), margin=4)
        z.key("Return")  # Enter in the field is OK
        poll(lambda: not showing(dialog), SHORT, "the dialog to close")
        poll(lambda: os.path.isdir(os.path.join(self.workdir, "Fresh")), SHORT, "Fresh on disk")
        self.assertIsNone(z.message_box(), "success shows no message")
        poll(lambda: "Fresh" in z.list_items(), SHORT, "Fresh in the list")

        z.click(new)
        dialog = poll(z.new_dir_dialog, SHORT, "the dialog again")
        with self.subTest("second opening shows the old name, caret at its end"):
            field = z.field("New directory name", dialog)
            self.assertEqual(text_of(field), "Fresh")
            poll(lambda: has_state(field, pyatspi.STATE_FOCUSED), SHORT, "the focus back in the field")
            self.assertEqual(field.queryText().caretOffset, len("Fresh"))
            self.assertEqual(field.queryText().getNSelections(), 0)
        z.type_into(z.field("New directory name", dialog), "Other")
        z.click(z.control(pyatspi.ROLE_PUSH_BUTTON, "Cancel", dialog))
        poll(lambda: not showing(dialog), SHORT, "the dialog to close on Cancel")
        self.assertIsNone(z.message_box())

        z.click(new)
        dialog = poll(z.new_dir_dialog, SHORT, "the dialog a third time")
        self.assertEqual(z.field_text("New directory name", dialog), "Other", "kept after Cancel")
        z.key("Escape")
        poll(lambda: not showing(dialog), SHORT, "the dialog to close on Esc")

        z.click(new)
        dialog = poll(z.new_dir_dialog, SHORT, "the dialog a fourth time")
        z.key("alt+F4")  # a close request through the window manager
        poll(lambda: not showing(dialog), SHORT, "the dialog to close on Alt+F4")
        self.assertIsNone(z.message_box())
        self.assertEqual(names_on_disk(self.workdir), ["Fresh"])

    # ----- the directory list -----

    def test_list_starts_with_the_root_line_in_sight(self):
        # More subdirectories than the list has room for: it could scroll,
        # and still starts at the top, the root line and the path above the
        # open directory in sight.
        z = self.launch(subdirs=["Sub%02d" % i for i in range(20)])
        listbox = z.control(pyatspi.ROLE_LIST, "Directories")
        lines = poll(
            lambda: [a for a in descendants(listbox)[1:] if role_of(a) == pyatspi.ROLE_LIST_ITEM],
            SHORT,
            "the lines of the list",
        )
        self.assertEqual(line_name(lines[0]), "/", "the root line comes first")
        open_line = os.path.basename(self.workdir)
        self.assertIn(open_line, [line_name(a) for a in lines])
        _, list_top, _, list_height = extents(listbox)

        def in_sight(line):
            _, top, _, height = extents(line)
            return showing(line) and list_top <= top and top + height <= list_top + list_height

        for name in ("/", open_line):
            (line,) = [a for a in lines if line_name(a) == name]
            self.assertTrue(in_sight(line), "%r at %r, the list at %r" % (name, extents(line), extents(listbox)))

    def test_batch_in_a_directory_opened_from_the_list(self):
        z = self.launch(subdirs=["Alpha", "Beta"])

        def item(name):
            listbox = z.control(pyatspi.ROLE_LIST, "Directories")
            for a in descendants(listbox)[1:]:
                if role_of(a) == pyatspi.ROLE_LIST_ITEM and line_name(a) == name and showing(a):
                    return a
            return None

        alpha = poll(lambda: item("Alpha"), SHORT, "Alpha in the list")
        z.click(alpha, repeat=2)
        poll(lambda: "Beta" not in z.list_items(), SHORT, "the list to open Alpha")
        self.assertEqual(os.readlink("/proc/%d/cwd" % z.pid), os.path.join(self.workdir, "Alpha"))
        z.fill("Run", "1", "3")
        z.click(z.start_button())
        box = z.wait_box()
        self.assertEqual(z.box_text(box), DONE)
        z.dismiss(box)
        self.assertEqual(names_on_disk(os.path.join(self.workdir, "Alpha")), ["Run1", "Run2", "Run3"])
        self.assertEqual(names_on_disk(self.workdir), ["Alpha", "Beta"])
        self.assertTrue({"Run1", "Run2", "Run3"} <= set(z.list_items()))

    # ----- ending -----

    def test_exit_ends_the_program(self):
        for how in ("- EXIT -", "alt+F4"):
            with self.subTest(how):
                z = self.launch()
                if how == "alt+F4":
                    poll(lambda: z.active_window_title() == "Zarkel", SHORT, "the main window active")
                    # The program has taken the activation too: the keyboard
                    # is on its first control.
                    (combo,) = [a for a in descendants(z.main) if role_of(a) == pyatspi.ROLE_COMBO_BOX]
                    poll(lambda: has_state(combo, pyatspi.STATE_FOCUSED), SHORT, "the focus on the drive chooser")
                    z.key(how)
                else:
                    z.click(z.control(pyatspi.ROLE_PUSH_BUTTON, how))
                self.assertEqual(z.wait_exit(), 0)

    def test_exit_during_a_batch_lets_it_finish(self):
        z = self.launch()
        # Found before the run, which leaves it where it is.
        exit_button = z.control(pyatspi.ROLE_PUSH_BUTTON, "- EXIT -")
        z.fill("Dir", "1", str(LONG_RUN))
        z.click(z.start_button())
        poll(z.progress_window, SHORT, "the progress window")
        # The button is seen held down, with no box yet, before it is let
        # go: the click reaches the program during the run, not once Done!
        # is up.
        z.press(exit_button)
        poll(lambda: has_state(exit_button, pyatspi.STATE_PRESSED), SHORT, "- EXIT - held down")
        self.assertIsNone(z.message_box(), "pressed during the run")
        z.release()
        # The run goes on to its end; its Done! closes by itself.
        self.assertEqual(z.wait_exit(LONG), 0)
        self.assertEqual(len(names_on_disk(self.workdir)), LONG_RUN)


def scale_waits(factor):
    """Scales the bounds of the waits by factor; returns them. The suites
    that take these helpers for other desktops keep copies of their own."""
    global SHORT, LONG
    SHORT *= factor
    LONG *= factor
    return SHORT, LONG


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--zarkel", help="the zarkel binary")
    parser.add_argument("--screenshots", help="folder for the PNG screenshots")
    parser.add_argument("--list", action="store_true", help="print the test names and stop")
    parser.add_argument(
        "--time-scale",
        type=float,
        default=1.0,
        help="factor for the bounds of every wait (a slower build answers later)",
    )
    parser.add_argument("--screen", default="1280x1024", help="the screen's size, WIDTHxHEIGHT")
    parser.add_argument("--scale-factor", help="QT_SCALE_FACTOR for every launch of the program")
    OPTIONS, rest = parser.parse_known_args()
    global SCREEN_WIDTH, SCREEN_HEIGHT
    SCREEN_WIDTH, SCREEN_HEIGHT = (int(v) for v in OPTIONS.screen.split("x"))
    if OPTIONS.list:
        print("\n".join(unittest.TestLoader().getTestCaseNames(ZarkelOnScreen)))
        return
    if not OPTIONS.zarkel or not OPTIONS.screenshots:
        parser.error("--zarkel and --screenshots are required")
    scale_waits(OPTIONS.time_scale)
    OPTIONS.zarkel = os.path.abspath(OPTIONS.zarkel)
    OPTIONS.screenshots = os.path.abspath(OPTIONS.screenshots)
    os.makedirs(OPTIONS.screenshots, exist_ok=True)
    tests = [arg for arg in rest if not arg.startswith("-")]
    # One test's name, or "all" for the whole suite or several tests (a
    # folder name of them all would be too long).
    OPTIONS.tag = tests[0].rsplit(".", 1)[-1] if len(tests) == 1 else "all"
    if OPTIONS.scale_factor:
        OPTIONS.tag += "-x" + OPTIONS.scale_factor
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
