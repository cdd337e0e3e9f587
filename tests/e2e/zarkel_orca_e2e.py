#!/usr/bin/python3
"""Zarkel with the Orca screen reader, as a blind user runs it.

On a private desktop (desktop_session.py) Orca runs with settings of its own
written beforehand in the session's home, so that it starts without its
first-run set-up, speaking through speech-dispatcher to espeak-ng, which
writes the speech to a file (no audio device: the audio goes to libao's null
driver). The test drives the program by keyboard and by Orca's own commands
(flat review, its left click), and asserts on what Orca speaks, read from
Orca's debug log ("SPEECH OUTPUT"); the accessibility bus and the disk are
read to check what the commands did.

Run with Debian's /usr/bin/python3, which holds pyatspi:

    /usr/bin/python3 zarkel_orca_e2e.py --zarkel build/dev/bin/zarkel \\
        --logs build/dev/e2e-screenshots/logs/orca [unittest arguments]

Every wait is a bounded poll on a condition.
"""

import argparse
import json
import os
import re
import sys
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import zarkel_e2e as e2e  # noqa: E402
from desktop_session import DesktopSession, Timeout  # noqa: E402
from zarkel_e2e import descendants, has_state, name_of, poll, safe  # noqa: E402

DONE = "Done!"
TO_TOO_SMALL = 'Please assign a "To" - value greater than 1!'
# A box's button as Orca reads it: a "push button" up to Orca 47, a "button"
# from Orca 48 on.
OK_BUTTON = r"OK (push )?button"

# Bounds of the waits, in seconds, for the development build; main() scales
# them by --time-scale.
SHORT = 15
LONG = 40

OPTIONS = None
SESSION = None
ORCA = None
# The Orca release, as (major, minor).
ORCA_VERSION = None

pyatspi = None

# Orca's settings: speech through speech-dispatcher, no braille, no sound,
# the desktop keyboard layout (flat review on the keypad), and no mouse
# review, which would speak whatever lies under the pointer.
ORCA_SETTINGS = {
    "general": {
        "enableSpeech": True,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "enableBraille": False,
        "enableSound": False,
        "keyboardLayout": 1,
        "orcaModifierKeys": ["Insert", "KP_Insert"],
        "enableMouseReview": False,
        "enableTutorialMessages": False,
        "presentToolTips": False,
    },
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {},
}

# Orca started by its own launcher's main (/usr/bin/orca, loaded as a module:
# its options, its settings activated from the private folder, then Orca's
# main loop), whatever the release's own steps are, but without the
# launcher's renaming of its process to "orca" and its check for other Orcas
# of this user: that check takes any process named "orca" on the machine for
# one, so that a second session's Orca would refuse to start, and its
# --replace would kill the Orca of every other session. Started so, this Orca
# is named after Python and counts for no other. Its debug log, where it
# writes what it speaks, is written out line by line, as the test reads it
# while it runs.
ORCA_LAUNCHER = """import importlib.machinery, importlib.util, sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[2], "w", buffering=1)
loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(launcher)
launcher.setProcessName = lambda name: False
launcher.otherOrcas = lambda: []
sys.argv = ["orca", "--user-prefs", sys.argv[1]]
sys.exit(launcher.main())
"""

# speech-dispatcher with one output module: espeak-ng writing each utterance
# to a file. The module's audio (which it opens even when it writes to a
# file) goes to libao's null driver.
SPEECHD_CONF = """LogLevel 3
AudioOutputMethod "libao"
AddModule "espeak-ng-file" "sd_generic" "espeak-ng-file.conf"
DefaultModule espeak-ng-file
"""
SPEECHD_MODULE = """GenericExecuteSynth "printf %%s \\'$DATA\\' | espeak-ng --stdin -w %s"
AddVoice "en" "MALE1" "en"
"""


def setUpModule():
    global SESSION, ORCA, ORCA_VERSION, pyatspi
    SESSION = DesktopSession(keep_dir=OPTIONS.logs).start()
    os.environ["DISPLAY"] = SESSION.env["DISPLAY"]
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = SESSION.env["DBUS_SESSION_BUS_ADDRESS"]
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    # The bindings, loaded as the whole-program tests load them; their
    # helpers are used here as they stand.
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
    warnings.filterwarnings("ignore", category=ImportWarning)
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    import pyatspi as pyatspi_module

    pyatspi = e2e.pyatspi = pyatspi_module
    from orca import orca_platform

    ORCA_VERSION = tuple(int(part) for part in orca_platform.version.split(".")[:2])
    e2e.Atspi, e2e.GLib = Atspi, GLib
    pyatspi.Registry.getDesktop(0).set_cache_mask(Atspi.Cache.NONE)


def tearDownModule():
    if SESSION is not None:
        SESSION.close()


def role_of(acc):
    """The role as AT-SPI's constant: role names differ between releases."""
    return safe(acc.getRole)


class Orca:
    """Orca running on the session, and what it has spoken."""

    def __init__(self, session, name):
        env = dict(session.env)
        prefs = os.path.join(env["HOME"], "orca")
        os.makedirs(os.path.join(prefs, "app-settings"), exist_ok=True)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as out:
            json.dump(ORCA_SETTINGS, out, indent=4)
        speechd = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(os.path.join(speechd, "modules"), exist_ok=True)
        self.speech_file = os.path.join(session.root, "speech.wav")
        with open(os.path.join(speechd, "speechd.conf"), "w") as out:
            out.write(SPEECHD_CONF)
        with open(os.path.join(speechd, "modules", "espeak-ng-file.conf"), "w") as out:
            out.write(SPEECHD_MODULE % self.speech_file)
        with open(os.path.join(env["HOME"], ".libao"), "w") as out:
            out.write("default_driver=null\n")
        self.log_name = "orca-" + name
        self.log = os.path.join(session.root, "logs", self.log_name + "-debug.log")
        self.process = session.processes.start(
            self.log_name, [sys.executable, "-c", ORCA_LAUNCHER, prefs, self.log], env
        )
        poll(lambda: self.check_running() or self.started(), LONG, "Orca to start")

    def started(self):
        """Orca has said it is on and entered its main loop. Orca 48 says
        so before it listens to the programs' events: a program's first
        focus before then would go unheard."""
        text = "\n".join(self.lines())
        return "Screen reader on." in self.spoken() and bool(
            re.search(r"ORCA: Starting (ATSPI registry|Atspi main event loop)", text)
        )

    def check_running(self):
        if self.process.poll() is not None:
            raise AssertionError("Orca ended: " + SESSION.processes.log_text(self.log_name))

    def stop(self):
        if self.process.poll() is None:
            SESSION.processes.stop(self.process)

    def lines(self):
        try:
            with open(self.log, errors="replace") as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def utterances(self):
        """What Orca has spoken, in order."""
        said = []
        for line in self.lines():
            # The text in quotes, then the voice it is spoken in:
            # 'text'{...} or 'text'[{...}] up to Orca 47, 'text' {...} from
            # Orca 48 on.
            match = re.search(r"SPEECH OUTPUT: '(.*)' ?[\[{]", line)
            match = match or re.search(r"SPEECH OUTPUT: '(.*)'$", line)
            if match:
                said.append(match.group(1))
        return said

    def spoken(self, since=0):
        return "\n".join(self.utterances()[since:])

    def mark(self):
        return len(self.utterances())

    def wait_for(self, pattern, since, timeout=None, what=None):
        """Waits until Orca has spoken something matching pattern (a regular
        expression) since the mark; returns all it has spoken since."""
        found = []

        def heard():
            self.check_running()
            text = self.spoken(since)
            if re.search(pattern, text):
                found.append(text)
                return True
            return False

        try:
            poll(heard, timeout or SHORT, what or "Orca to say %r" % pattern)
        except Timeout as error:
            raise AssertionError("%s; Orca said since: %r" % (error, self.spoken(since)))
        return found[0]


class Program:
    """The running zarkel."""

    def __init__(self, name, workdir):
        env = dict(SESSION.env)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_QPA_PLATFORM"] = "xcb"
        self.log_name = "zarkel-" + name
        self.process = SESSION.processes.start(self.log_name, [OPTIONS.zarkel], env, cwd=workdir)
        self.pid = self.process.pid
        self.app = poll(self._find_app, SHORT, "zarkel on the accessibility bus")
        self.main = poll(self._find_main, SHORT, "the main window")

    # The program's application on the bus, found as the whole-program
    # tests find it.
    _find_app = e2e.Program._find_app

    def windows(self):
        count = safe(lambda: self.app.childCount, 0)
        return [w for w in (safe(lambda i=i: self.app.getChildAtIndex(i)) for i in range(count)) if w]

    def _find_main(self):
        for window in self.windows():
            if name_of(window) == "Zarkel" and any(name_of(a) == "Start!" for a in descendants(window)):
                return window
        return None

    def control(self, role, name):
        matches = [a for a in descendants(self.main) if role_of(a) == role and name_of(a) == name]
        if len(matches) != 1:
            raise AssertionError("expected one %r named %r, found %d" % (role, name, len(matches)))
        return matches[0]

    def boxes(self):
        """The boxes and the dialog on screen."""
        return [
            w
            for w in self.windows()
            if w != self.main
            and has_state(w, pyatspi.STATE_SHOWING)
            and role_of(w) in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
        ]

    def describe_windows(self):
        return ", ".join(
            "%s %r%s" % (role_of(w), name_of(w), " showing" if has_state(w, pyatspi.STATE_SHOWING) else "")
            for w in self.windows()
        )

    def press_through_bus(self, acc):
        """Presses acc through its accessible action, as a screen reader
        does; False when it offers none."""
        action = safe(acc.queryAction)
        if action is None or safe(lambda: action.nActions, 0) == 0:
            return False
        return bool(safe(lambda: action.doAction(0), False))

    def log(self):
        return SESSION.processes.log_text(self.log_name)

    def check_running(self):
        if self.process.poll() is not None:
            raise AssertionError("zarkel ended: " + self.log())

    def stop(self):
        if self.process.poll() is None:
            SESSION.processes.stop(self.process)


def key(*keys):
    SESSION.run(["xdotool", "key", "--delay", "60", *keys])


def type_text(text):
    SESSION.run(["xdotool", "type", "--delay", "40", "--", text])


class ZarkelWithOrca(unittest.TestCase):
    def setUp(self):
        global ORCA
        # An Orca of its own for each program: Orca 48 remembers the objects
        # of a program that has ended as dead for up to a minute by their
        # Python hash, which the next program's objects can take over, and
        # then ignores their focus (the field a Tab reaches is not read).
        ORCA = Orca(SESSION, self._testMethodName)
        self.addCleanup(ORCA.stop)
        self.workdir = os.path.join(SESSION.root, self._testMethodName.replace("test_", "", 1))
        os.makedirs(os.path.join(self.workdir, "alpha"))
        os.makedirs(os.path.join(self.workdir, "beta"))
        mark = ORCA.mark()
        self.z = Program(self._testMethodName, self.workdir)
        # The program has the keyboard once Orca has read its first focus:
        # the drive chooser.
        ORCA.wait_for(r"Drive", mark, LONG, "Orca to read the drive chooser")

    def tearDown(self):
        self.z.stop()
        log = self.z.log()
        if log.strip():
            sys.stderr.write("--- zarkel's output ---\n%s\n" % log)
        # No command ran a modal window from within itself.
        self.assertNotIn("Recursive call", log)
        # Each key the program handed the accessibility bus was answered in
        # time. Orca 43 with Qt 6.4 (Debian 12) is exempt: Orca 43 listens
        # to the keys through the bus's registry, which asks it of each key
        # while the program waits on its synchronous key-event call, 100 ms
        # in Qt's bridge; meanwhile Orca 43's flat review walks every line
        # of the list (its getOnScreenObjects visits every child of a list
        # without both the table and the selection interface, and Qt 6.4's
        # bridge has no selection interface), which outlasts the wait. Orca
        # 48 takes its keys from AT-SPI's own device (its
        # input_event_manager.py), which no program waits on.
        if ORCA_VERSION >= (48,):
            self.assertNotIn("keyEventError", log)

    # ----- steps a blind user takes -----

    def tab_to(self, spoken_name, since=None):
        mark = ORCA.mark() if since is None else since
        key("Tab")
        return ORCA.wait_for(re.escape(spoken_name), mark, what="Tab to %r" % spoken_name)

    def fill(self, base, start, stop):
        """Tabs from the chooser through the list into the fields, typing
        into each as Orca names it."""
        self.tab_to("Directories")
        for name, text in (("Base Name", base), ("From", start), ("To", stop)):
            self.tab_to(name + " text")
            if text:
                mark = ORCA.mark()
                type_text(text)
                ORCA.wait_for(re.escape(text[-1]), mark, what="the echo of %r" % text)

    def review(self, keys, what):
        """Sends a flat review command and returns what Orca said to it."""
        mark = ORCA.mark()
        key(keys)
        return ORCA.wait_for(r".", mark, what="flat review to answer %s (%s)" % (keys, what))

    def review_to(self, name):
        """Moves Orca's flat review onto the object spoken as name: line by
        line from the top of the window, then item by item along the line;
        returns what Orca says of the object there. The lines read on the
        way are kept in reviewed_lines."""
        self.review("KP_Up", "the current line")
        self.review("Insert+KP_Home", "the top")
        line = self.review("KP_Up", "the first line")
        self.reviewed_lines = [line]
        for _ in range(20):
            if name in line:
                break
            line = self.review("KP_Page_Up", "the next line")
            self.reviewed_lines.append(line)
        else:
            self.fail("flat review never reached a line with %r" % name)
        item = self.review("KP_Begin", "the line's first item")
        for _ in range(12):
            if name in item:
                return self.review("Insert+KP_Begin", "the object under review")
            item = self.review("KP_Right", "the next item")
        self.fail("flat review never reached %r" % name)

    def review_box_text(self):
        """What flat review reads on the first line of the box on screen."""
        self.review("Insert+KP_Home", "the top of the box")
        return self.review("KP_Up", "the box's first line")

    def click_reviewed(self):
        """Orca's left click on the flat review item: a pointer click there,
        then (when Orca's read of the pointer lags) another, then the
        object's Press action."""
        key("KP_Divide")

    # ----- the tests -----

    def test_batch_pressed_from_flat_review(self):
        self.fill("Dir", "", "3")
        heard = self.review_to("Start!")
        # Heard as a button, not as plain text.
        self.assertRegex(heard, r"Start!.*button")
        # On the way down the window flat review read the directory list's
        # lines, the open one among them (Orca 48 leaves out a list whose
        # lines it cannot place as a table's cells).
        self.assertTrue(
            any(re.search(r"batch_pressed_from_flat_review, open directory, level \d", line)
                for line in self.reviewed_lines),
            self.reviewed_lines,
        )
        # Pressed through its action, as Orca's left click ends: the click
        # itself sends the program two pointer clicks before that press
        # when its pointer reads lag (Orca 43), and two clicks during a
        # batch's pause run a second batch, as a double-click does.
        mark = ORCA.mark()
        self.assertTrue(self.z.press_through_bus(self.z.control(pyatspi.ROLE_PUSH_BUTTON, "Start!")))
        # Once Orca reads its button, the box has the keyboard.
        said = ORCA.wait_for(OK_BUTTON, mark, LONG, "Orca to read the box's button")
        # Orca reads the box's text as the box opens at most once (Orca 48
        # at times reads the box before it has heard of its text); flat
        # review reads it, once.
        self.assertLessEqual(said.count(DONE), 1, said)
        self.assertEqual(self.review_box_text().count(DONE), 1)
        self.assertEqual(sorted(os.listdir(self.workdir)), ["Dir1", "Dir2", "Dir3", "alpha", "beta"])
        # One box; Enter closes it and the keyboard is back in the main
        # window.
        self.assertEqual(len(self.z.boxes()), 1, self.z.describe_windows())
        mark = ORCA.mark()
        key("Return")
        poll(lambda: not self.z.boxes(), SHORT, "the box to close")
        self.assertEqual(sorted(os.listdir(self.workdir)), ["Dir1", "Dir2", "Dir3", "alpha", "beta"])

    def test_refusal_box_blocks_the_commands(self):
        self.fill("Dir", "", "")
        self.review_to("Start!")
        mark = ORCA.mark()
        self.click_reviewed()
        ORCA.wait_for(OK_BUTTON, mark, LONG, "Orca to read the box's button")
        # Orca reads the box as it opens, its text once, not also as the
        # box's description (unless the box's button had the focus before
        # Orca heard of the box: then it reads the button alone).
        self.assertLessEqual(ORCA.spoken(mark).count(TO_TOO_SMALL), 1, ORCA.spoken(mark))
        # Flat review reads the box's text, once.
        line = self.review_box_text()
        self.assertEqual(line.count(TO_TOO_SMALL), 1, line)
        self.assertEqual(len(self.z.boxes()), 1, self.z.describe_windows())
        # Behind the box the main window's commands are unavailable, and
        # pressing them through the accessibility bus does nothing.
        for name in ("Start!", "NEW...", "- EXIT -"):
            button = self.z.control(pyatspi.ROLE_PUSH_BUTTON, name)
            self.assertFalse(has_state(button, pyatspi.STATE_SENSITIVE), name)
            self.assertFalse(has_state(button, pyatspi.STATE_ENABLED), name)
            self.z.press_through_bus(button)
        mark = ORCA.mark()
        key("Return")
        poll(lambda: not self.z.boxes(), SHORT, "the box to close")
        # The keyboard is back in the field it was in; no other box came.
        ORCA.wait_for(r"To text", mark, what="Orca to read the field again")
        self.assertEqual(self.z.boxes(), [])
        self.assertNotIn(TO_TOO_SMALL, ORCA.spoken(mark))
        self.assertEqual(sorted(os.listdir(self.workdir)), ["alpha", "beta"])
        self.z.check_running()
        start = self.z.control(pyatspi.ROLE_PUSH_BUTTON, "Start!")
        self.assertTrue(has_state(start, pyatspi.STATE_SENSITIVE))

    def test_new_directory_dialog_from_flat_review(self):
        self.review_to("NEW...")
        mark = ORCA.mark()
        self.click_reviewed()
        # The keyboard starts on the dialog's "OK"; the field comes before it.
        ORCA.wait_for(OK_BUTTON, mark, what="Orca to read the dialog's button")
        poll(lambda: [name_of(w) for w in self.z.boxes()] == ["New dir"], SHORT, "the dialog")
        mark = ORCA.mark()
        key("shift+Tab")
        ORCA.wait_for(r"New directory name", mark, what="Orca to read the dialog's field")
        # "NEW..." pressed again through the bus while its dialog is open
        # does nothing: the dialog stays.
        new = self.z.control(pyatspi.ROLE_PUSH_BUTTON, "NEW...")
        self.assertFalse(has_state(new, pyatspi.STATE_SENSITIVE))
        self.z.press_through_bus(new)
        (dialog,) = self.z.boxes()
        self.assertEqual(name_of(dialog), "New dir")
        mark = ORCA.mark()
        type_text("Fresh")
        ORCA.wait_for(r"h", mark, what="the echo of the name")
        self.assertTrue(has_state(dialog, pyatspi.STATE_SHOWING))
        mark = ORCA.mark()
        key("Return")
        poll(lambda: not self.z.boxes(), SHORT, "the dialog to close")
        poll(lambda: os.path.isdir(os.path.join(self.workdir, "Fresh")), SHORT, "Fresh on disk")
        self.assertEqual(sorted(os.listdir(self.workdir)), ["Fresh", "alpha", "beta"])

    def test_list_says_the_open_line_and_levels(self):
        level = len([p for p in os.path.realpath(self.workdir).split("/") if p]) + 1
        self.tab_to("Directories")
        # Down from the open line to its first subdirectory, and Enter
        # opens it.
        mark = ORCA.mark()
        key("Down")
        ORCA.wait_for(r"alpha, level %d" % (level + 1), mark, what="Orca to read the subdirectory's line")
        mark = ORCA.mark()
        key("Return")
        ORCA.wait_for(
            r"alpha, open directory, level %d" % (level + 1), mark, what="Orca to read the opened line"
        )
        # The line above it is its parent, on the path: expanded, which Orca
        # reads from the line's state after its name.
        mark = ORCA.mark()
        key("Up")
        ORCA.wait_for(r"%s, level %d\W+expanded" % (re.escape(os.path.basename(self.workdir)), level), mark)
        # Back on the chooser, a drive picked with the keys: the keyboard
        # stays on the chooser, and flat review still takes keys afterwards.
        mark = ORCA.mark()
        key("shift+Tab")
        ORCA.wait_for(r"Drive", mark, what="Orca to read the chooser")
        chooser = [a for a in descendants(self.z.main) if role_of(a) == pyatspi.ROLE_COMBO_BOX][0]
        poll(lambda: has_state(chooser, pyatspi.STATE_FOCUSED), SHORT, "the focus on the chooser")
        drives = [name_of(a) for a in descendants(chooser) if role_of(a) == pyatspi.ROLE_LIST_ITEM]
        mark = ORCA.mark()
        for pick, drive in (("Home", 0), ("Down", 1), ("Up", 0)):
            key(pick)
            shown = drives[min(drive, len(drives) - 1)]
            poll(lambda: name_of(chooser) == shown, SHORT, "the chooser to show %r" % shown)
            self.assertTrue(has_state(chooser, pyatspi.STATE_FOCUSED))
        # Flat review takes keys afterwards; by its answer Orca has heard
        # what the picks made the program say, and no focus in the list
        # was among it: neither the list nor any of its lines was read.
        # The answer is what Orca says after the key: Orca 48 reads each
        # pick, which must not pass for it (the program would be stopped
        # while Orca still reviews the window).
        answer = ORCA.mark()
        key("KP_Up")
        ORCA.wait_for(r"\S", answer, what="flat review after the drive change")
        said = ORCA.spoken(mark)
        self.assertNotIn("Directories", said, "the list read as focused")
        self.assertNotRegex(said, r", level \d", "a line of the list read as focused")
        self.assertTrue(has_state(chooser, pyatspi.STATE_FOCUSED))
        # Orca took the review key for itself: it did not reach the chooser
        # as an Up, which would have picked another drive.
        self.assertEqual(name_of(chooser), shown)
        # Nor does any line say it has the focus, though the open one is
        # the list's current line.
        (directories,) = [a for a in descendants(self.z.main) if name_of(a) == "Directories"]
        lines = [safe(lambda i=i: directories.getChildAtIndex(i)) for i in range(directories.childCount)]
        self.assertTrue(any(has_state(line, pyatspi.STATE_SELECTED) for line in lines))
        focused = [name_of(line) for line in lines if has_state(line, pyatspi.STATE_FOCUSED)]
        self.assertEqual(focused, [])


def main():
    global OPTIONS, SHORT, LONG
    parser = argparse.ArgumentParser()
    parser.add_argument("--zarkel", required=True)
    parser.add_argument("--logs", default=None)
    parser.add_argument("--time-scale", type=float, default=1.0)
    OPTIONS, rest = parser.parse_known_args()
    SHORT *= OPTIONS.time_scale
    LONG *= OPTIONS.time_scale
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
