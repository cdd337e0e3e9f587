#!/usr/bin/python3
"""Whole-program tests of Zarkel.exe under Wine on a private X display.

Each test starts an Xvfb display of its own and runs Zarkel.exe in a fresh
folder of the Wine prefix's drive C (so the program works in C:\\...), on a
Wine desktop of its own (explorer /desktop=NAME), so that tests running side
by side in the one prefix never share an active or foreground window. It
drives the program as a person would -- real pointer clicks and key presses
on the display (xdotool) at the places the windows report -- and reads what
the windows show through the Win32 API with the small driver zdriver.exe,
which joins the same desktop. The file system is checked on the Linux side
through the prefix's drive_c. Screenshots of each step go to the folder
given with --screenshots.

Run under ctest, which sets the Wine environment (WINEPREFIX and friends)
and starts the prefix's wineserver:

    /usr/bin/python3 zarkel_wine_e2e.py --wine /usr/lib/wine/wine \\
        --zarkel build/win32/bin/Zarkel.exe --driver build/win32/bin/zdriver.exe \\
        --screenshots build/win32/win32-e2e-screenshots [unittest arguments]

Every wait is a bounded poll on a condition.
"""

import argparse
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))

from desktop_session import (  # noqa: E402
    DesktopSession,
    ProcessSet,
    Timeout,
    _proc_table,
    private_home,
    wait_until,
)

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024

TO_TOO_SMALL = 'Please assign a "To" - value greater than 1!'
TO_NOT_ABOVE_FROM = '"To" - value must be greater than "From" - value!'
NAME_EXISTS = (
    "A directory with the specified name already exists, please restart in an empty directory!"
)
NOT_CREATED = "Could not create directory!"
DONE = "Done!"
NEW_NAME_EXISTS = (
    "A directory with the specified name already exists, please choose another directory name!"
)

# Bounds of the waits, in seconds. A batch of n takes about 1 + 0.016 n s
# under Wine; starting Wine programs takes a few seconds on a busy machine.
SHORT = 15
LONG = 40

# A test that acts during a batch makes it this long: 6 s under Wine at the
# least, many times what its steps during the batch take on a busy machine.
LONG_RUN = 300

OPTIONS = None


def poll(condition, timeout, what):
    return wait_until(condition, timeout, what, interval=0.03)


def center(rect):
    left, top, width, height = rect
    return left + width // 2, top + height // 2


class DriverEnded(RuntimeError):
    """zdriver.exe closed its output."""


class Driver:
    """zdriver.exe on the program's desktop: one query a line, one JSON
    answer a line."""

    def __init__(self, processes, env, desktop, check_started):
        self.processes = processes
        self.env = env
        self.desktop = desktop
        self.process = None
        self.buffer = b""
        poll(
            lambda: check_started() or self._start(),
            SHORT,
            "the driver to join desktop " + desktop,
        )

    def _start(self):
        read_end, write_end = os.pipe()
        try:
            # The query pipe becomes the driver's standard input.
            process = self.processes.start(
                "zdriver",
                [
                    "/bin/sh",
                    "-c",
                    'exec "$0" "$@" <&%d %d<&-' % (read_end, read_end),
                    OPTIONS.wine,
                    OPTIONS.driver,
                    self.desktop,
                ],
                self.env,
                pass_fds=(read_end,),
                stdout=subprocess.PIPE,
            )
        finally:
            os.close(read_end)
        self.process, self.queries, self.buffer = process, write_end, b""
        try:
            if self._read_answer(SHORT).get("ready"):
                return True
        except DriverEnded:
            # Wine can end a process that starts while the prefix's desktop
            # is still coming up before the process has said a word: as a
            # desktop not there yet.
            pass
        # The desktop is not there yet: try again.
        self.close()
        return False

    def _read_answer(self, timeout):
        deadline = time.monotonic() + timeout
        fd = self.process.stdout.fileno()
        while b"\n" not in self.buffer:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise Timeout("the driver gave no answer in %.0f s" % timeout)
            ready, _, _ = select.select([fd], [], [], remaining)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    raise DriverEnded(
                        "the driver ended: " + self.processes.log_text("zdriver")
                    )
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line.decode("utf-8"))

    def ask(self, *words):
        os.write(self.queries, (" ".join(str(w) for w in words) + "\n").encode())
        return self._read_answer(SHORT)

    def close(self):
        if self.process is not None:
            os.close(self.queries)
            self.processes.stop(self.process)
            self.process.stdout.close()
            self.process = None


class WineDesktopTest(unittest.TestCase):
    """One Xvfb display, one Wine desktop and one working folder per test."""

    def setUp(self):
        self.name = self.id().rsplit(".", 1)[-1]
        self.root = tempfile.mkdtemp(prefix="zarkel-wine-e2e-")
        self.logs = os.path.join(self.root, "logs")
        os.mkdir(self.logs)
        self.processes = ProcessSet(self.logs, self.root)
        self.addCleanup(self._close)
        self.shots = OPTIONS.screenshots
        os.makedirs(self.shots, exist_ok=True)
        for old in os.listdir(self.shots):
            if old.startswith(self.name + "-"):
                os.remove(os.path.join(self.shots, old))
        self.shot_number = 0
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        # Wine and the X tools keep their files in the test's own home.
        self.env.update(private_home(self.root))
        self._start_display()
        prefix = self.env["WINEPREFIX"]
        # The test's folder, C:\zarkel-e2e\<test> for the program.
        self.workdir = os.path.join(prefix, "drive_c", "zarkel-e2e", self.name)
        shutil.rmtree(self.workdir, ignore_errors=True)
        os.makedirs(self.workdir)
        self.desktop = "zarkel-%s-%d" % (self.name, os.getpid())
        self.driver = None
        self.program = None
        self.pid = None

    def _close(self):
        try:
            if "DISPLAY" in self.env:
                # How the screen looked at the end, passed or failed.
                try:
                    self.screenshot("end")
                except (RuntimeError, subprocess.TimeoutExpired) as error:
                    print("no screenshot at the end: %s" % error, file=sys.stderr)
            if self.driver is not None:
                self.driver.close()
            self.processes.stop_all()
        finally:
            self.processes.release_guard()
            shutil.rmtree(self.root, ignore_errors=True)

    def _start_display(self):
        # The Linux suite's Xvfb start-up, on this test's process set; it
        # sets DISPLAY in the environment given.
        self.display = None
        self.screen = (SCREEN_WIDTH, SCREEN_HEIGHT)
        DesktopSession._start_xvfb(self, self.env)

    # ----- the program -----

    def start_program(self):
        """Starts Zarkel.exe in the test's folder on the test's desktop and
        waits for its main window."""
        program = "Z:" + os.path.abspath(OPTIONS.zarkel).replace("/", "\\")
        self.program_seen = False
        self.program = self.processes.start(
            "zarkel",
            [
                OPTIONS.wine,
                "explorer",
                "/desktop=%s,%dx%d" % (self.desktop, SCREEN_WIDTH, SCREEN_HEIGHT),
                program,
            ],
            self.env,
            cwd=self.workdir,
        )
        self.driver = Driver(self.processes, self.env, self.desktop, self._check_started)
        main = poll(
            lambda: self._check_started() or self.window("TForm1"), SHORT, "the main window"
        )
        self.pid = main["pid"]
        self.origin = self._desktop_origin()
        poll(lambda: self.shows("TForm1", "active"), SHORT, "the main window to be active")
        return main

    def _program_processes(self):
        """The Linux processes of Zarkel.exe, in the group it was started in."""
        found = []
        for pid, _parent, group in _proc_table():
            if group != self.program.pid:
                continue
            try:
                with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
                    command = cmdline.read().lower()
            except OSError:
                continue
            if b"zarkel.exe" in command and b"explorer" not in command:
                found.append(pid)
        return found

    def _check_started(self):
        """Raises when Zarkel.exe has ended before its main window opened."""
        if self._program_processes():
            self.program_seen = True
        elif self.program_seen or self.program.poll() is not None:
            raise RuntimeError(
                "Zarkel.exe ended before its main window opened: "
                + self.processes.log_text("zarkel")
            )
        return None

    def _desktop_origin(self):
        """Where the Wine desktop's window lies on the X screen."""

        def search(*argv):
            found = subprocess.run(
                ["xdotool", "search", *argv], env=self.env, capture_output=True, text=True, timeout=20
            )
            return found.stdout.split() if found.returncode == 0 else []

        def desktop_window():
            # Explorer's window whose title holds the desktop's name: the rest
            # of the title is in the language Wine speaks ("NAME - Wine
            # desktop", "NAME - Wine デスクトップ").
            titled = search("--name", self.desktop)
            found = [wid for wid in search("--classname", "^explorer\\.exe$") if wid in titled]
            return found[0] if found else None

        wid = poll(desktop_window, SHORT, "the Wine desktop's window")
        geometry = self.x(["xdotool", "getwindowgeometry", "--shell", wid])
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def x(self, argv):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20)
        if result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(argv), result.stderr))
        return result.stdout

    def windows(self):
        """The program's top-level windows."""
        found = self.driver.ask("windows")["windows"]
        return [w for w in found if w["process"].lower() == "zarkel.exe"]

    def window(self, class_name):
        """The program's visible window of that class, or None."""
        for window in self.windows():
            if window["class"] == class_name and window["visible"]:
                return window
        return None

    def shows(self, class_name, state):
        """Whether the program's visible window of that class is in that
        state ("active", "enabled", ...)."""
        window = self.window(class_name)
        return bool(window and window[state])

    def control(self, form, name):
        answer = self.driver.ask("control", form, name)
        if "error" in answer:
            raise AssertionError("%s.%s: %s" % (form, name, answer["error"]))
        return answer

    def drawn(self, form, name):
        answer = self.driver.ask("drawn", form, name)
        if "error" in answer:
            raise AssertionError("%s.%s: %s" % (form, name, answer["error"]))
        return answer["rect"]

    def box(self):
        """The open message or error box, or None."""
        answer = self.driver.ask("box")
        return answer if answer["class"] else None

    def alive(self):
        return self.driver.ask("alive", self.pid)["alive"]

    def wait_box(self, text, what=None):
        box = poll(self.box, LONG, what or "a box saying %r" % text)
        self.assertEqual(box["text"], text)
        return box

    # ----- input -----

    def click_at(self, x, y, repeat=1):
        x, y = x + self.origin[0], y + self.origin[1]
        # The server takes the move and the click in this order. (--sync
        # would wait for a move that does not come when the pointer is
        # already there.)
        argv = ["xdotool", "mousemove", str(x), str(y), "click"]
        if repeat > 1:
            argv += ["--repeat", str(repeat), "--delay", "80"]
        self.x(argv + ["1"])

    def click(self, rect, repeat=1):
        self.click_at(*center(rect), repeat=repeat)

    def click_drawn(self, form, name):
        self.click(self.drawn(form, name))

    def keys(self, *names):
        self.x(["xdotool", "key", "--delay", "30"] + list(names))

    def type_into(self, form, name, text):
        """Clicks into the field, waits for its focus and types text after
        what it holds."""
        field = self.control(form, name)
        self.click(field["rect"])
        poll(lambda: self.control(form, name)["focused"], SHORT, "the focus in " + name)
        self.keys("End")
        before = self.control(form, name)["text"]
        self.x(["xdotool", "type", "--delay", "30", text])
        poll(
            lambda: self.control(form, name)["text"] == before + text,
            SHORT,
            "%r in %s" % (before + text, name),
        )

    def dismiss(self, box):
        """Clicks the box's OK and waits for it to close (another box may
        follow at once)."""
        self.click(box["ok"])

        def closed():
            now = self.box()
            return now is None or (now["hwnd"], now["text"]) != (box["hwnd"], box["text"])

        poll(closed, SHORT, "the box saying %r to close" % box["text"])

    # ----- what the user does, by what the controls say -----

    def click_start(self, repeat=1):
        """Clicks "Start!" (twice in a row for a double-click)."""
        self.click(self.drawn("Form1", "SpeedButton2"), repeat=repeat)

    def click_new(self):
        self.click_drawn("Form1", "SpeedButton1")

    def click_exit(self):
        self.click_drawn("Form1", "SpeedButton3")

    def type_new_name(self, text):
        """Types into the New dir dialog's name field after what it holds."""
        self.type_into("OKRightDlg", "Edit1", text)

    # ----- checks -----

    def screenshot(self, step):
        self.shot_number += 1
        path = os.path.join(self.shots, "%s-%02d-%s.png" % (self.name, self.shot_number, step))
        self.x(["import", "-window", "root", path])

    def made(self, under=None):
        """The directories in the test's folder (or a folder below it)."""
        folder = os.path.join(self.workdir, under) if under else self.workdir
        return sorted(n for n in os.listdir(folder) if os.path.isdir(os.path.join(folder, n)))

    def fields(self):
        return tuple(self.control("Form1", name)["text"] for name in ("Edit1", "Edit2", "Edit3"))

    def enter_batch(self, base_name, from_text, to_text):
        """Types the base name (None: leaves it), From and To into fields
        that are empty."""
        for name, text in (("Edit1", base_name), ("Edit2", from_text), ("Edit3", to_text)):
            if text:
                self.type_into("Form1", name, text)

    def list_items(self):
        return self.control("Form1", "DirectoryListBox1")["items"]

    def selected_line(self):
        """The highlighted line of the directory list: the open directory."""
        directories = self.control("Form1", "DirectoryListBox1")
        if directories["selection"] < 0:
            return None
        return directories["items"][directories["selection"]]

    def stays_absent(self, condition, seconds):
        """Checks that condition() stays false for a while: the bound of a
        check that something does not happen."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.assertFalse(condition())
            time.sleep(0.05)


class ZarkelUnderWine(WineDesktopTest):
    def test_batch_makes_the_series_shows_progress_and_says_done(self):
        self.start_program()
        self.screenshot("main-window")
        self.enter_batch("Dir", "", "5")
        self.click_start()

        # The progress window comes up active and on top for the opening
        # pause (1 s), before the box at the end.
        poll(
            lambda: self.shows("TForm2", "active") or self.box(),
            SHORT,
            "the progress window to be active during the pause",
        )
        progress = self.window("TForm2")
        self.assertIsNone(self.box())
        self.screenshot("progress-window")
        self.assertEqual(progress["text"], "Progress")
        self.assertTrue(progress["topmost"])

        box = self.wait_box(DONE)
        self.screenshot("done-box")
        self.assertEqual(box["class"], "TMessageForm")
        self.assertEqual(box["caption"], "Zarkel")
        self.assertEqual(box["okText"], "OK")
        self.assertFalse(box["icon"])
        self.assertEqual(self.made(), ["Dir1", "Dir2", "Dir3", "Dir4", "Dir5"])
        # While the box is open the progress window stays up at the end of
        # its bar, beneath the box and no longer top-most, and the list
        # already shows the new directories.
        poll(
            lambda: not self.shows("TForm2", "topmost"),
            SHORT,
            "the progress window to leave the top",
        )
        self.assertIsNotNone(self.window("TForm2"))
        self.assertEqual(self.control("Form2", "ProgressBar1")["position"], 100)
        for name in ("Dir1", "Dir2", "Dir3", "Dir4", "Dir5"):
            self.assertIn(name, self.list_items())
        self.assertEqual(self.selected_line(), self.name)
        # The box disables every other window of the program.
        self.assertFalse(self.window("TForm1")["enabled"])
        self.assertFalse(self.window("TForm2")["enabled"])

        self.dismiss(box)
        poll(lambda: self.window("TForm2") is None, SHORT, "the progress window to hide")
        self.assertEqual(self.fields(), ("Dir", "", "5"))
        self.assertEqual(self.control("Form2", "ProgressBar1")["position"], 0)
        self.assertTrue(self.window("TForm1")["enabled"])
        self.assertTrue(self.alive())

    def test_main_window_opens_centred_and_tab_goes_round_from_the_drive_chooser(self):
        main = self.start_program()
        self.assertEqual(main["text"], "Zarkel")
        left, top, width, height = main["rect"]
        self.assertEqual((left, top), ((SCREEN_WIDTH - width) // 2, (SCREEN_HEIGHT - height) // 2))
        self.assertTrue(self.control("Form1", "DriveComboBox1")["focused"])
        for form in ("TForm2", "TOKRightDlg", "TMessageForm", "TErrorBox"):
            self.assertIsNone(self.window(form), form)
        # Tab goes round the keyboard's controls; the drawn buttons are not
        # among them.
        for name in ("DirectoryListBox1", "Edit1", "Edit2", "Edit3", "DriveComboBox1"):
            self.keys("Tab")
            poll(lambda: self.control("Form1", name)["focused"], SHORT, "the focus on " + name)

    def test_refused_ranges_say_why_and_empty_from_and_to(self):
        self.start_program()
        self.enter_batch("Dir", "", "")
        # One row for each way of closing the box; the rules of the range
        # are the creation tests'.
        cases = [
            # (tag, From, To, message, how the box is closed)
            ("to-empty", "", "", TO_TOO_SMALL, "click"),
            ("to-1", "", "1", TO_TOO_SMALL, "Return"),
            ("to-equals-from", "3", "3", TO_NOT_ABOVE_FROM, "Escape"),
        ]
        for tag, from_text, to_text, message, close in cases:
            with self.subTest(tag):
                self.enter_batch(None, from_text, to_text)
                self.click_start()
                box = self.wait_box(message)
                self.screenshot("refused-" + tag)
                self.assertEqual(box["class"], "TMessageForm")
                self.assertEqual(box["caption"], "Zarkel")
                self.assertFalse(box["icon"])
                self.assertIsNone(self.window("TForm2"))
                self.assertFalse(self.window("TForm1")["enabled"])
                if close == "click":
                    self.dismiss(box)
                else:
                    # "OK" is the default and the cancel button.
                    self.keys(close)
                    poll(lambda: self.box() is None, SHORT, "the box to close on " + close)
                poll(
                    lambda: self.fields()[1:] == ("", ""),
                    SHORT,
                    "From and To to be emptied",
                )
                poll(lambda: self.shows("TForm1", "active"), SHORT, "the main window active again")
                self.assertEqual(self.made(), [])
                self.assertEqual(self.fields()[0], "Dir")

    def test_text_that_is_no_number_shows_the_error_box(self):
        self.start_program()
        self.enter_batch("Dir", "abc", "5")
        self.click_start()
        box = self.wait_box("'abc' is not a valid integer value.")
        self.screenshot("error-box")
        self.assertEqual(box["class"], "TErrorBox")
        self.assertEqual(box["caption"], "Zarkel")
        self.assertTrue(box["icon"])
        self.assertEqual(box["okText"], "OK")
        self.assertIsNone(self.window("TForm2"))
        self.dismiss(box)
        self.assertEqual(self.fields(), ("Dir", "abc", "5"))
        self.assertIsNone(self.window("TForm2"))
        self.assertEqual(self.made(), [])

    def test_existing_name_stops_the_batch_and_empties_from_and_to(self):
        os.mkdir(os.path.join(self.workdir, "Dir3"))
        self.start_program()
        self.enter_batch("Dir", "1", "5")
        self.click_start()
        box = self.wait_box(NAME_EXISTS)
        self.screenshot("name-exists")
        self.assertEqual(box["caption"], "Zarkel")
        self.assertEqual(self.made(), ["Dir1", "Dir2", "Dir3"])
        # The progress window stays up beneath the box, at its value after
        # Dir2, until the box is closed.
        self.assertIsNotNone(self.window("TForm2"))
        self.assertEqual(self.control("Form2", "ProgressBar1")["position"], 25)
        self.dismiss(box)
        poll(lambda: self.window("TForm2") is None, SHORT, "the progress window to hide")
        poll(lambda: self.fields() == ("Dir", "", ""), SHORT, "From and To to be emptied")
        self.assertEqual(self.control("Form2", "ProgressBar1")["position"], 0)
        # No "Done!" follows; the run ended within its last 8 ms pause.
        self.stays_absent(lambda: self.box() is not None, 1.0)
        self.assertEqual(self.made(), ["Dir1", "Dir2", "Dir3"])
        self.assertIn("Dir1", self.list_items())

    def test_double_click_on_start_runs_a_second_batch_inside_the_first(self):
        self.start_program()
        self.enter_batch("Dir", "", "5")
        self.click_start(repeat=2)
        # The second click's batch runs inside the first one's opening pause
        # and makes the whole range ...
        box = self.wait_box(DONE)
        self.assertEqual(self.made(), ["Dir1", "Dir2", "Dir3", "Dir4", "Dir5"])
        self.dismiss(box)
        # ... then the first meets its directories at its first number.
        box = self.wait_box(NAME_EXISTS)
        self.dismiss(box)
        poll(lambda: self.fields() == ("Dir", "", ""), SHORT, "From and To to be emptied")
        poll(lambda: self.window("TForm2") is None, SHORT, "the progress window to hide")
        self.assertEqual(self.made(), ["Dir1", "Dir2", "Dir3", "Dir4", "Dir5"])

    def test_a_name_the_file_system_refuses_says_so_and_then_done(self):
        self.start_program()
        # "*" is no character of a file name, on Windows as under Wine.
        self.enter_batch("a*", "", "3")
        self.click_start()
        box = self.wait_box(NOT_CREATED)
        self.screenshot("not-created")
        self.assertIsNotNone(self.window("TForm2"))
        self.dismiss(box)
        # The run stops at the first number, and still ends as usual.
        box = self.wait_box(DONE)
        self.dismiss(box)
        poll(lambda: self.window("TForm2") is None, SHORT, "the progress window to hide")
        self.assertEqual(self.fields(), ("a*", "", "3"))
        self.assertEqual(self.made(), [])
        beside = os.listdir(os.path.dirname(self.workdir))
        self.assertEqual([n for n in beside if n.startswith(self.name + "a")], [])

    def open_new_dir_dialog(self):
        self.click_new()
        dialog = poll(lambda: self.window("TOKRightDlg"), SHORT, "the new-directory dialog")
        self.assertEqual(dialog["text"], "New dir")
        poll(lambda: self.shows("TOKRightDlg", "active"), SHORT, "the dialog to be active")
        self.assertFalse(self.window("TForm1")["enabled"])
        return dialog

    def wait_dialog_closed(self):
        poll(lambda: self.window("TOKRightDlg") is None, SHORT, "the dialog to close")
        poll(lambda: self.shows("TForm1", "enabled"), SHORT, "the main window to be enabled")

    def test_new_makes_the_typed_name_and_cancel_and_escape_make_nothing(self):
        self.start_program()
        self.open_new_dir_dialog()
        self.screenshot("new-dir-dialog")
        self.assertTrue(self.control("OKRightDlg", "OKBtn")["focused"])
        self.type_new_name("Fresh")
        self.click(self.control("OKRightDlg", "OKBtn")["rect"])
        self.wait_dialog_closed()
        poll(lambda: "Fresh" in self.list_items(), SHORT, "Fresh in the directory list")
        self.assertEqual(self.selected_line(), self.name)
        self.assertEqual(self.made(), ["Fresh"])
        self.assertIsNone(self.box())

        # The name is still there; Enter accepts it, and it exists now.
        self.open_new_dir_dialog()
        self.assertEqual(self.control("OKRightDlg", "Edit1")["text"], "Fresh")
        self.keys("Return")
        box = self.wait_box(NEW_NAME_EXISTS)
        self.screenshot("new-name-exists")
        self.assertIsNone(self.window("TOKRightDlg"))
        self.dismiss(box)
        self.assertEqual(self.made(), ["Fresh"])

        # Cancel: nothing is made, and what was typed stays in the field.
        self.open_new_dir_dialog()
        self.type_new_name("2")
        self.click(self.control("OKRightDlg", "CancelBtn")["rect"])
        self.wait_dialog_closed()
        self.assertEqual(self.made(), ["Fresh"])

        # Esc: the same.
        self.open_new_dir_dialog()
        self.assertEqual(self.control("OKRightDlg", "Edit1")["text"], "Fresh2")
        self.keys("Escape")
        self.wait_dialog_closed()
        self.assertEqual(self.made(), ["Fresh"])
        self.assertNotIn("Fresh2", self.list_items())
        self.assertIsNone(self.box())

    def test_new_with_enter_at_once_on_the_first_opening_reports_the_empty_name(self):
        self.start_program()
        self.open_new_dir_dialog()
        self.assertTrue(self.control("OKRightDlg", "OKBtn")["focused"])
        self.keys("Return")
        box = self.wait_box(NOT_CREATED)
        self.assertIsNone(self.window("TOKRightDlg"))
        self.dismiss(box)
        self.assertEqual(self.made(), [])

    def test_new_with_a_device_name_says_it_could_not_create_it(self):
        # Wine answers success for a device and makes nothing; the program
        # refuses such names itself, as Windows makes nothing for them.
        self.start_program()
        # The field keeps its text: "NUL", then "NUL.txt".
        for name, typed in (("NUL", "NUL"), ("NUL.txt", ".txt")):
            self.open_new_dir_dialog()
            self.type_new_name(typed)
            self.assertEqual(self.control("OKRightDlg", "Edit1")["text"], name)
            self.click(self.control("OKRightDlg", "OKBtn")["rect"])
            box = self.wait_box(NOT_CREATED)
            self.screenshot("device-" + name)
            self.dismiss(box)
            self.wait_dialog_closed()
        self.assertEqual(self.made(), [])

    def test_chooser_offers_wine_drives_and_opening_a_directory_moves_the_batch(self):
        os.makedirs(os.path.join(self.workdir, "Sub", "Inner"))
        self.start_program()
        drives = self.control("Form1", "DriveComboBox1")
        self.assertTrue(any(item.startswith("c:") for item in drives["items"]), drives["items"])
        self.assertTrue(any(item.startswith("z:") for item in drives["items"]), drives["items"])
        self.assertTrue(drives["items"][drives["selection"]].startswith("c:"))

        directories = self.control("Form1", "DirectoryListBox1")
        items = directories["items"]
        self.assertEqual(items[directories["selection"]], self.name)
        self.assertIn("Sub", items)
        sub = directories["itemRects"][items.index("Sub")]
        # One click only highlights the line; a double-click opens it, and
        # its own subdirectory shows.
        self.click(sub)
        poll(lambda: self.selected_line() == "Sub", SHORT, "Sub to be highlighted")
        self.assertEqual(self.list_items(), items)
        self.click(sub, repeat=2)
        poll(lambda: "Inner" in self.list_items(), SHORT, "Sub to be opened")
        self.assertEqual(self.selected_line(), "Sub")
        self.screenshot("sub-opened")

        self.enter_batch("D", "", "2")
        self.click_start()
        box = self.wait_box(DONE)
        self.assertEqual(self.made("Sub"), ["D1", "D2", "Inner"])
        self.assertEqual(self.made(), ["Sub"])
        self.dismiss(box)

    def wait_program_end(self, timeout=SHORT):
        poll(lambda: not self.alive(), timeout, "Zarkel.exe to end")
        poll(lambda: not self.windows(), SHORT, "the program's windows to go")

    def test_alt_f4_on_the_progress_window_only_hides_it(self):
        self.start_program()
        # A longer run: the key must reach the window before the end.
        self.enter_batch("Dir", "", str(LONG_RUN))
        self.click_start()
        poll(
            lambda: self.shows("TForm2", "active") or self.box(),
            SHORT,
            "the progress window to be active",
        )
        self.keys("alt+F4")
        poll(
            lambda: self.window("TForm2") is None or self.box(),
            SHORT,
            "the progress window to hide",
        )
        self.assertIsNone(self.box(), "the run ended before Alt+F4 reached the progress window")
        box = self.wait_box(DONE)
        self.assertIsNone(self.window("TForm2"))
        self.assertEqual(len(self.made()), LONG_RUN)
        self.dismiss(box)
        self.assertTrue(self.alive())


def _exit_test(how):
    def test(self):
        self.start_program()
        how(self)
        self.wait_program_end()
        self.assertEqual(self.made(), [])

    return test


def _exit_during_batch_test(how):
    def test(self):
        self.start_program()
        # Long enough for the request to come within the run.
        self.enter_batch("Dir", "", str(LONG_RUN))
        self.click_start()
        poll(lambda: self.window("TForm2"), SHORT, "the progress window")
        how(self)
        # The run goes on to its end, its "Done!" closes by itself, and the
        # program ends then.
        self.wait_program_end(LONG)
        self.assertEqual(self.made(), sorted("Dir%d" % i for i in range(1, LONG_RUN + 1)))

    return test


def _alt_f4_on_main_window(test):
    field = test.control("Form1", "Edit1")
    test.click(field["rect"])
    poll(lambda: test.control("Form1", "Edit1")["focused"], SHORT, "the focus in Edit1")
    test.keys("alt+F4")


def _alt_f4_from_the_drive_chooser(test):
    # The drive chooser has the focus at start; Wine's own combo box keeps
    # Alt+F4 to itself unless the program passes it on to the window.
    poll(
        lambda: test.control("Form1", "DriveComboBox1")["focused"],
        SHORT,
        "the focus in the drive chooser",
    )
    test.keys("alt+F4")


# The ways to end the program, one test each.
EXIT_WAYS = {
    "exit_button": lambda test: test.click_exit(),
    "alt_f4_on_the_main_window": _alt_f4_on_main_window,
}
for _way, _how in EXIT_WAYS.items():
    setattr(ZarkelUnderWine, "test_ends_on_" + _way, _exit_test(_how))
    setattr(
        ZarkelUnderWine, "test_ends_after_the_batch_on_" + _way, _exit_during_batch_test(_how)
    )
# At start only: during a batch the progress window holds the keyboard.
ZarkelUnderWine.test_ends_on_alt_f4_from_the_drive_chooser = _exit_test(
    _alt_f4_from_the_drive_chooser
)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine", default="wine")
    parser.add_argument("--zarkel")
    parser.add_argument("--driver")
    parser.add_argument("--screenshots")
    parser.add_argument("--list", action="store_true", help="print the test methods and stop")
    OPTIONS, rest = parser.parse_known_args()
    if OPTIONS.list:
        loader = unittest.TestLoader()
        for name in loader.getTestCaseNames(ZarkelUnderWine):
            print(name)
        return 0
    for needed in ("zarkel", "driver", "screenshots"):
        if not getattr(OPTIONS, needed):
            parser.error("--%s is required" % needed)
    if "WINEPREFIX" not in os.environ:
        parser.error("WINEPREFIX is not set: run under ctest or set the Wine environment")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
