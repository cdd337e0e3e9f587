#!/usr/bin/python3
"""Whole-program tests of Zarkel under the window managers of Debian's desktops.

One run of this script starts one private desktop (desktop_session.py) with
the window manager named by --window-manager -- openbox, xfwm4 (Xfce),
metacity (GNOME's X11 manager of old; mutter --x11 follows the same rules),
kwin_x11 (KDE, with the Breeze frames), fluxbox or icewm -- and runs there
the checks in which window managers differ: where every window opens, the
progress window going and coming back with a minimised main window, and
what the windows ask of the manager's frames and taskbar. The program is
driven as in zarkel_e2e.py, through AT-SPI and xdotool.

What a window manager does of its own choice, whatever the program asks,
is written down in MANAGER_CHOICES with the reason, and checked as such.

    /usr/bin/python3 zarkel_wm_e2e.py --zarkel build/dev/bin/zarkel \\
        --screenshots build/dev/e2e-screenshots --window-manager xfwm4 \\
        [--launches 10] [unittest arguments]

Every wait is a bounded poll on a condition.
"""

import argparse
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import desktop_session  # noqa: E402
import zarkel_e2e as e2e  # noqa: E402
from zarkel_e2e import DONE, LONG, SCREEN_HEIGHT, SCREEN_WIDTH, SHORT, poll  # noqa: E402

# _MOTIF_WM_HINTS bits.
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 0x1, 0x2
MWM_FUNC_ALL, MWM_FUNC_CLOSE = 0x01, 0x20
MWM_DECOR_BORDER, MWM_DECOR_TITLE = 0x02, 0x08

# What each window manager makes of the "New dir" dialog, which asks for a
# border and a caption only, with no close box: whether it still offers
# closing it (_NET_WM_ALLOWED_ACTIONS; Esc and Alt+F4 close the dialog as
# "Cancel" either way), and what it draws of its own choice, whatever the
# hints say.
MANAGER_CHOICES = {
    "openbox": (
        True,
        "openbox draws every button of its theme (the menu's icon, minimise, "
        "maximise, close) and offers closing whatever the Motif hints say",
    ),
    "fluxbox": (
        False,
        "fluxbox draws the buttons of its style (stick, the menu's icon) "
        "whatever the Motif hints say",
    ),
    "xfwm4": (
        True,
        "xfwm4 draws the caption and its shade button only, but lists closing "
        "among the allowed actions",
    ),
    "metacity": (False, None),
    "kwin_x11": (
        False,
        "kwin's Breeze frame draws the program's icon as the window menu's "
        "button whatever the Motif hints say",
    ),
    "icewm": (False, "icewm draws its window menu's button whatever the Motif hints say"),
}

OPTIONS = None


def setUpModule():
    e2e.OPTIONS = OPTIONS
    # The waits here read everything afresh and need no events: libatspi's
    # own handling of the events dispatched between polls can block on
    # itself (a state query from within its dispatch, seen under metacity).
    e2e.pump = lambda: None
    session = desktop_session.DesktopSession
    window_manager = OPTIONS.window_manager
    # zarkel_e2e's desktop, with the window manager of this run.
    desktop_session.DesktopSession = lambda **kw: session(window_manager=window_manager, **kw)
    e2e.DesktopSession = desktop_session.DesktopSession
    try:
        e2e.setUpModule()
    finally:
        desktop_session.DesktopSession = session
        e2e.DesktopSession = session


def tearDownModule():
    e2e.tearDownModule()


def centred(frame):
    """How far the frame is from where its outer size centres it."""
    left, top, width, height = frame
    return (left - (SCREEN_WIDTH - width) // 2, top - (SCREEN_HEIGHT - height) // 2)


def net_states(z, wid):
    return set(re.findall(r"_NET_WM_STATE_\w+", z.x_prop(wid, "_NET_WM_STATE")))


def motif_hints(z, wid):
    """flags, functions, decorations of _MOTIF_WM_HINTS, or None."""
    match = re.search(r"= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)", z.x_prop(wid, "_MOTIF_WM_HINTS"))
    return tuple(int(v, 16) for v in match.groups()) if match else None


class OnWindowManager(e2e.ZarkelOnScreen):
    """The checks of this file; the openbox suite's own tests are not run
    again (they are not collected: see load_tests)."""

    def settled_frame(self, z, title, other_than=(), framed=True):
        """The X window by title and its outer frame once the manager has
        taken it over (WM_STATE Normal) and, for a window with a frame, said
        how large it is (_NET_FRAME_EXTENTS; kwin sets none on a borderless
        window)."""

        def found():
            wids = [w for w in z.x_window(title) if w not in other_than]
            return wids if len(wids) == 1 else None

        (wid,) = poll(found, SHORT, "%s on screen" % title)
        poll(lambda: "Normal" in z.x_prop(wid, "WM_STATE"), SHORT, "%s managed" % title)
        if framed:
            poll(lambda: "=" in z.x_prop(wid, "_NET_FRAME_EXTENTS"), SHORT, "the frame of %s" % title)
        return wid, z.x_frame(wid)

    def assertCentred(self, frame, what):
        dx, dy = centred(frame)
        self.offsets.append("%s %+d,%+d" % (what, dx, dy))
        self.assertTrue(
            abs(dx) <= 1 and abs(dy) <= 1,
            "%s on %s: frame %r is %+d, %+d px from the centre"
            % (what, OPTIONS.window_manager, frame, dx, dy),
        )

    def test_windows_open_centred_and_stay(self):
        # Every window and box opens centred on its outer size, within a
        # pixel (where the frame's centre falls on an odd size), and where
        # it was first seen is where it stays; the dialog opens the second
        # time where it was. A batch paces as anywhere: the start-up of its
        # progress window waits for no answer of the window manager.
        for launch in range(OPTIONS.launches):
            with self.subTest(launch=launch):
                self.offsets = []
                z = self.launch()
                main, main_frame = self.settled_frame(z, "Zarkel")
                self.assertCentred(main_frame, "main window")

                new = z.control(e2e.pyatspi.ROLE_PUSH_BUTTON, "NEW...")
                for opening in ("first", "second"):
                    z.click(new)
                    poll(z.new_dir_dialog, SHORT, "the New dir dialog")
                    dialog, frame = self.settled_frame(z, "New dir")
                    if opening == "first":
                        self.assertCentred(frame, "dialog")
                        first = frame
                    else:
                        self.assertEqual(frame, first, "the dialog opens where it was")
                    dialog_acc = poll(z.new_dir_dialog, SHORT, "the New dir dialog")
                    poll(lambda: z.describe(dialog_acc), SHORT, "the dialog's controls")
                    self.assertEqual(z.x_frame(dialog), frame, "the dialog stayed where it opened")
                    z.key("Escape")
                    poll(lambda: not z.x_window("New dir"), SHORT, "the dialog to close")

                z.fill(start="", stop="")
                z.click(z.start_button())
                z.wait_box(SHORT)
                box, box_frame = self.settled_frame(z, "Zarkel", other_than=(main,))
                self.assertCentred(box_frame, "box")
                z.key("Return")
                poll(lambda: len(z.x_window("Zarkel")) == 1, SHORT, "the box to close")

                count = 100
                z.fill("Dir%d-" % launch, "1", str(count))
                z.click(z.start_button())
                clicked = time.monotonic()
                progress, frame = self.settled_frame(z, "Progress", framed=False)
                self.assertCentred(frame, "progress window")
                box = z.wait_box(LONG)
                took = time.monotonic() - clicked
                self.assertEqual(z.box_text(box), DONE)
                self.assertEqual(z.x_frame(progress), frame, "the progress window stayed")
                sys.stderr.write(
                    "%s launch %d: %s; batch of %d, click to Done! %.2f s (floor %.2f s)\n"
                    % (
                        OPTIONS.window_manager,
                        launch,
                        ", ".join(self.offsets),
                        count,
                        took,
                        1 + 0.008 * count,
                    )
                )
                z.key("Return")
                poll(lambda: not z.x_window("Progress"), SHORT, "the progress window to hide")
                self.assertEqual(z.x_frame(main), main_frame, "the main window stayed")
                z.stop()
                self.programs.remove(z)

    def test_minimising_during_a_batch_hides_the_progress_window(self):
        z = self.launch()
        (main,) = poll(lambda: z.x_window("Zarkel"), SHORT, "the main window")
        z.fill("Dir", "1", "500")
        z.click(z.start_button())
        window = poll(z.progress_window, SHORT, "the progress window")
        poll(lambda: z.x_window("Progress"), SHORT, "the progress window mapped")
        # The window manager is asked to minimise the main window while the
        # progress window is the active one, as a click on the main window's
        # minimise button does.
        SESSION().run(["xdotool", "windowminimize", main])
        poll(lambda: "Iconic" in z.x_prop(main, "WM_STATE"), SHORT, "the main window minimised")
        poll(lambda: not z.x_window("Progress"), SHORT, "the progress window hidden with the main one")
        self.assertIsNone(z.message_box(), "still within the run")
        SESSION().run(["xdotool", "windowactivate", main])
        poll(lambda: "Normal" in z.x_prop(main, "WM_STATE"), SHORT, "the main window restored")
        (progress,) = poll(
            lambda: z.x_window("Progress") if len(z.x_window("Progress")) == 1 else None,
            SHORT,
            "the progress window back",
        )
        self.assertIn("Normal", z.x_prop(progress, "WM_STATE"))
        self.assertIsNone(z.message_box(), "restored within the run")
        box = z.wait_box(LONG)
        self.assertEqual(z.box_text(box), DONE)
        self.assertTrue(e2e.showing(window))
        z.dismiss(box, "Return")
        self.assertEqual(len(e2e.names_on_disk(self.workdir)), 500)

    def test_decorations_and_taskbar(self):
        z = self.launch()
        (main,) = poll(lambda: z.x_window("Zarkel"), SHORT, "the main window")
        with self.subTest("the main window has its taskbar button"):
            self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", net_states(z, main))

        z.click(z.control(e2e.pyatspi.ROLE_PUSH_BUTTON, "NEW..."))
        poll(z.new_dir_dialog, SHORT, "the New dir dialog")
        dialog, _ = self.settled_frame(z, "New dir")
        z.screenshot("dialog-" + OPTIONS.window_manager, [dialog], margin=4)
        with self.subTest("the dialog asks for border and caption only"):
            flags, functions, decorations = motif_hints(z, dialog)
            self.assertTrue(flags & MWM_HINTS_FUNCTIONS and flags & MWM_HINTS_DECORATIONS, hex(flags))
            self.assertFalse(functions & (MWM_FUNC_ALL | MWM_FUNC_CLOSE), hex(functions))
            self.assertEqual(decorations, MWM_DECOR_BORDER | MWM_DECOR_TITLE)
        with self.subTest("the dialog is out of the taskbar"):
            self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", net_states(z, dialog))
        with self.subTest("what the window manager makes of it"):
            offers_close, drawn = MANAGER_CHOICES[OPTIONS.window_manager]
            if drawn:
                sys.stderr.write("%s: %s\n" % (OPTIONS.window_manager, drawn))
            actions = z.x_prop(dialog, "_NET_WM_ALLOWED_ACTIONS")
            self.assertEqual("_NET_WM_ACTION_CLOSE" in actions, offers_close, actions)
        z.key("Escape")
        poll(lambda: not z.x_window("New dir"), SHORT, "the dialog to close")

        z.fill(start="", stop="")
        z.click(z.start_button())
        z.wait_box(SHORT)
        box, _ = self.settled_frame(z, "Zarkel", other_than=(main,))
        with self.subTest("the box is out of the taskbar"):
            self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", net_states(z, box))
        z.key("Return")
        poll(lambda: len(z.x_window("Zarkel")) == 1, SHORT, "the box to close")

        z.fill("Dir", "1", str(e2e.LONG_RUN))
        z.click(z.start_button())
        (progress,) = poll(lambda: z.x_window("Progress"), SHORT, "the progress window")
        with self.subTest("the progress window is out of the taskbar, with no frame"):
            poll(
                lambda: "_NET_WM_STATE_SKIP_TASKBAR" in net_states(z, progress),
                SHORT,
                "the progress window's states",
            )
            self.assertEqual(z.x_frame(progress)[2:], z.x_client_size(progress))
        box = z.wait_box(LONG)
        self.assertEqual(z.box_text(box), DONE)
        z.dismiss(box, "Return")


def SESSION():
    return e2e.SESSION


def load_tests(loader, standard_tests, pattern):
    # Only this file's own checks: the openbox suite runs on its own.
    names = [n for n in loader.getTestCaseNames(OnWindowManager) if n in OnWindowManager.__dict__]
    return unittest.TestSuite(OnWindowManager(n) for n in names)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--zarkel", required=True, help="the zarkel binary")
    parser.add_argument("--screenshots", required=True, help="folder for the PNG screenshots")
    parser.add_argument(
        "--window-manager", required=True, choices=sorted(desktop_session.WINDOW_MANAGERS)
    )
    parser.add_argument("--launches", type=int, default=1, help="launches of the placement check")
    parser.add_argument(
        "--time-scale", type=float, default=1.0, help="factor for every wait (sanitizer builds)"
    )
    OPTIONS, rest = parser.parse_known_args()
    global SHORT, LONG
    SHORT, LONG = e2e.scale_waits(OPTIONS.time_scale)
    OPTIONS.zarkel = os.path.abspath(OPTIONS.zarkel)
    OPTIONS.screenshots = os.path.abspath(OPTIONS.screenshots)
    OPTIONS.tag = "wm-" + OPTIONS.window_manager
    os.makedirs(OPTIONS.screenshots, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
