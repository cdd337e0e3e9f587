#!/usr/bin/python3
"""Whole-program tests of Zarkel under the window managers of Debian's desktops.

One run of this script starts one private desktop (desktop_session.py) with
the window manager named by --window-manager -- openbox, xfwm4 (Xfce, also
with its compositor), metacity (GNOME's X11 manager of old), mutter --x11,
marco (MATE), kwin_x11 (KDE, with the Breeze frames), fluxbox, icewm, jwm,
wmaker (Window Maker), fvwm, i3, awesome, ctwm or twm -- and runs there the
checks in which window managers differ: where every window opens, the
dialog opened again and again, the final box's stacking, the progress window
going and coming back with a minimised main window, and what the windows ask
of the manager's frames and taskbar. The program is driven as in
zarkel_e2e.py, through AT-SPI and xdotool.

What a window manager does of its own choice, whatever the program asks,
is written down in MANAGER_CHOICES, and checked as such.

    /usr/bin/python3 zarkel_wm_e2e.py --zarkel build/dev/bin/zarkel \\
        --screenshots build/dev/e2e-screenshots --window-manager xfwm4 \\
        [--launches 10] [unittest arguments]

Every wait is a bounded poll on a condition.
"""

import argparse
import os
import re
import subprocess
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

# What each window manager makes of the program's windows, where it ignores
# what they ask or chooses for itself:
# - close: whether it lists closing among the "New dir" dialog's allowed
#   actions (_NET_WM_ALLOWED_ACTIONS); None where it lists none for any
#   window. Alt+F4 cancels the dialog on every one of them: the window
#   manager's close request, or the key itself where the window manager
#   binds nothing to it.
# - button: whether it draws a close button on the dialog, which asks for a
#   border and a caption only but keeps closing among its functions.
# - centres: whether the dialog and the boxes open where the program puts
#   them (centred, and the dialog where it was) or where the window manager
#   chooses; box_centred likewise for the boxes alone.
# - progress_centred, borderless: whether the progress window opens where
#   the program puts it, and without a frame, as it asks.
# - minimises: whether the main window can be minimised and activated again
#   through the EWMH requests (xdotool's).
# - states: which of the progress window's taskbar and pager states it keeps
#   in _NET_WM_STATE (it rewrites the property with the states it knows).
# - frames: whether it says how wide its frames are (_NET_FRAME_EXTENTS);
#   where not, the frame is the window it puts the window in.
# - drawn: what it draws of its own choice on the dialog besides the
#   caption (and the close button), whatever the hints say.
BOTH = ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER")
TASKBAR = ("_NET_WM_STATE_SKIP_TASKBAR",)


# A manager that does as the program asks.
AS_ASKED = dict(
    close=True,
    button=False,
    centres=True,
    box_centred=True,
    progress_centred=True,
    borderless=True,
    minimises=True,
    states=BOTH,
    frames=True,
    drawn=None,
)


def choices(**chosen):
    unknown = set(chosen) - set(AS_ASKED)
    if unknown:
        raise ValueError("no such choice: %s" % ", ".join(sorted(unknown)))
    row = dict(AS_ASKED, **chosen)
    row["box_centred"] = row["box_centred"] and row["centres"]
    return row


MANAGER_CHOICES = {
    "openbox": choices(
        button=True,
        drawn="every button of its theme (the menu's icon, minimise, maximise, close), "
        "whatever the Motif hints say",
    ),
    "fluxbox": choices(button=True, drawn="the buttons of its style (stick, the menu's icon)"),
    "xfwm4": choices(button=True, drawn="its shade button"),
    "xfwm4-compositor": choices(button=True, drawn="its shade button"),
    "metacity": choices(button=True),
    "marco": choices(button=True, drawn="the program's icon as its window menu's button"),
    # The run's final box, after the main window was minimised and restored,
    # does not always get the keyboard under mutter (1 of 4 runs on two
    # loaded processors): the minimising check is left out there. mutter 48
    # (its frames drawn by mutter-x11-frames) puts a new window on the
    # screen some 0.3 s after managing it and framing it, and keeps a click
    # meanwhile for itself: the tests click once the screen shows the window.
    "mutter": choices(button=True, minimises=False),
    "muffin": choices(button=True),
    "kwin_x11": choices(
        button=True, drawn="the program's icon as the window menu's button (Breeze)"
    ),
    "icewm": choices(button=True, drawn="its window menu's button"),
    "jwm": choices(button=True, drawn="the program's icon as its window menu's button"),
    # wmaker places frames a pixel right and down of where it is asked,
    # counting its border in.
    "wmaker": choices(button=True, states=TASKBAR, drawn="its miniaturise button"),
    # fvwm's default style follows no Motif decorations: the progress window
    # gets its title bar and border too.
    "fvwm": choices(
        button=True, borderless=False, drawn="its menu, minimise and maximise buttons"
    ),
    # i3 has no minimising, and puts the boxes and a borderless window where
    # a window with its title bar would go, 2 px right and 18 down.
    "i3": choices(
        close=None, frames=False, box_centred=False, progress_centred=False, minimises=False
    ),
    # awesome's default rc.lua places every new client by its own rule
    # (awful.placement.no_overlap + no_offscreen), wherever it is asked.
    # It draws its 1 px border around the borderless progress window too.
    "awesome": choices(
        close=None, centres=False, progress_centred=False, borderless=False, states=TASKBAR
    ),
    # ctwm rewrites _NET_WM_STATE with the few states it knows and keeps
    # neither; it has no taskbar and shows no icon manager by default.
    "ctwm": choices(close=None, frames=False, states=(), drawn="its iconify and resize buttons"),
    # twm follows no Motif hints (the progress window gets its title bar and
    # border too) and no EWMH requests (activation).
    "twm": choices(
        close=None,
        frames=False,
        borderless=False,
        minimises=False,
        drawn="its title bar with its iconify and resize buttons",
    ),
}

# How often the placement check opens the dialog in one launch.
DIALOG_OPENINGS = 5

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


def frame_window(wid):
    """The window under the root that holds the X window wid (its frame, or
    wid itself where the window manager put it in none)."""
    window = wid
    while True:
        info = SESSION().run(["xwininfo", "-children", "-id", str(window)])
        root = re.search(r"Root window id: (0x[0-9a-f]+)", info).group(1)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", info).group(1)
        if int(parent, 16) == int(root, 16):
            return int(window) if isinstance(window, int) else int(str(window), 0)
        window = parent


def framed(z, wid):
    """Whether the window manager has put the window in a frame of its own
    or said how wide the frame is."""
    return frame_window(wid) != int(wid) or "=" in z.x_prop(wid, "_NET_FRAME_EXTENTS")


def outer_frame(z, wid):
    """Left, top, width, height of the window with its frame: as the window
    manager says (_NET_FRAME_EXTENTS), else its frame window's."""
    if "=" in z.x_prop(wid, "_NET_FRAME_EXTENTS"):
        return z.x_frame(wid)
    info = SESSION().run(["xwininfo", "-id", str(frame_window(wid))])

    def number(label):
        return int(re.search(label + r":\s+(-?\d+)", info).group(1))

    # The upper-left corner is the border's; the size is inside it.
    border = number("Border width")
    return (
        number("Absolute upper-left X"),
        number("Absolute upper-left Y"),
        number("Width") + 2 * border,
        number("Height") + 2 * border,
    )


def on_screen(wid):
    """Whether the screen shows the X window's contents where the window is,
    as a person sees it: a compositing manager (mutter) shows a newly mapped
    window only once it has drawn it, and until then finds no window under a
    click, which it takes for itself. Read from the screen and from the
    window, pixel for pixel."""
    info = SESSION().run(["xwininfo", "-id", str(wid)])

    def number(label):
        return int(re.search(label + r":\s+(-?\d+)", info).group(1))

    left, top = number("Absolute upper-left X"), number("Absolute upper-left Y")
    width, height = number("Width"), number("Height")

    def pixels(argv):
        return subprocess.run(
            ["import", *argv, "-depth", "8", "rgb:-"], env=SESSION().env, capture_output=True, timeout=20
        ).stdout

    shown = pixels(["-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage"])
    drawn = pixels(["-window", str(wid)])
    return bool(drawn) and shown == drawn


def above(upper, lower):
    """Whether the X window upper is stacked above lower, as the X server
    has their frames (xwininfo lists the root's children topmost first)."""
    info = SESSION().run(["xwininfo", "-root", "-children"])
    order = [int(w, 16) for w in re.findall(r"^\s+(0x[0-9a-f]+)", info, re.M)]
    return order.index(frame_window(upper)) < order.index(frame_window(lower))


class OnWindowManager(e2e.ZarkelOnScreen):
    """The checks of this file; the openbox suite's own tests are not run
    again (they are not collected: see load_tests)."""

    def setUp(self):
        super().setUp()
        self.choices = MANAGER_CHOICES[OPTIONS.window_manager]

    def settled_frame(self, z, title, other_than=(), has_frame=True):
        """The X window by title and its outer frame once the manager has
        taken it over (WM_STATE Normal) and, for a window with a frame, put
        it in one or said how large it is (_NET_FRAME_EXTENTS; kwin sets none
        on a borderless window)."""

        def found():
            wids = [w for w in z.x_window(title) if w not in other_than]
            return wids if len(wids) == 1 else None

        (wid,) = poll(found, SHORT, "%s on screen" % title)
        poll(lambda: "Normal" in z.x_prop(wid, "WM_STATE"), SHORT, "%s managed" % title)
        if has_frame:
            poll(lambda: framed(z, wid), SHORT, "the frame of %s" % title)
        return wid, outer_frame(z, wid)

    def shown_frame(self, z, title):
        """settled_frame, once the screen shows the window as it is drawn:
        what a person waits for before clicking into it."""
        wid, frame = self.settled_frame(z, title)
        poll(lambda: on_screen(wid), SHORT, "%s on the screen" % title)
        return wid, frame

    def assertCentred(self, frame, what, placed_by_program=True):
        dx, dy = centred(frame)
        self.offsets.append("%s %+d,%+d" % (what, dx, dy))
        if not placed_by_program:
            # Where the window manager chose: on the screen, at least.
            left, top, width, height = frame
            self.assertTrue(
                left >= 0 and top >= 0 and left + width <= SCREEN_WIDTH and top + height <= SCREEN_HEIGHT,
                "%s on %s: frame %r is off the screen" % (what, OPTIONS.window_manager, frame),
            )
            return
        self.assertTrue(
            abs(dx) <= 1 and abs(dy) <= 1,
            "%s on %s: frame %r is %+d, %+d px from the centre"
            % (what, OPTIONS.window_manager, frame, dx, dy),
        )

    def test_windows_open_centred_and_stay(self):
        # Every window and box opens centred on its outer size, within a
        # pixel (where the frame's centre falls on an odd size), and where
        # it was first seen is where it stays; the dialog opens again where
        # it was, five times over (a window manager that puts the frame's
        # corner where Qt asks for the window's moved it down by the
        # caption's height each time), and Alt+F4 cancels it. The run's
        # final box is above the progress window. A batch paces as anywhere:
        # the start-up of its progress window waits for no answer of the
        # window manager.
        centres = self.choices["centres"]
        for launch in range(OPTIONS.launches):
            with self.subTest(launch=launch):
                self.offsets = []
                z = self.launch()
                main, main_frame = self.shown_frame(z, "Zarkel")
                self.assertCentred(main_frame, "main window")

                new = z.control(e2e.pyatspi.ROLE_PUSH_BUTTON, "NEW...")
                openings = []
                for opening in range(DIALOG_OPENINGS):
                    z.click(new)
                    poll(z.new_dir_dialog, SHORT, "the New dir dialog")
                    dialog, frame = self.settled_frame(z, "New dir")
                    openings.append(frame)
                    self.assertCentred(frame, "dialog %d" % (opening + 1), centres)
                    dialog_acc = poll(z.new_dir_dialog, SHORT, "the New dir dialog")
                    poll(lambda: z.describe(dialog_acc), SHORT, "the dialog's controls")
                    if centres:
                        # Within the pixel the first centring may leave.
                        moved = [abs(a - b) for a, b in zip(frame, openings[0])]
                        self.assertLessEqual(max(moved), 1, "opening %d where it was: %r, first %r"
                                             % (opening + 1, frame, openings[0]))
                        self.assertEqual(outer_frame(z, dialog), frame, "the dialog stayed where it opened")
                    if opening < DIALOG_OPENINGS - 1:
                        z.key("Escape")
                    else:
                        # A close request, through the window manager's
                        # binding or the dialog's own: "Cancel".
                        poll(
                            lambda: e2e.has_state(dialog_acc, e2e.pyatspi.STATE_ACTIVE),
                            SHORT,
                            "the dialog active",
                        )
                        z.key("alt+F4")
                    poll(lambda: not z.x_window("New dir"), SHORT, "the dialog to close")
                self.assertIsNone(z.message_box(), "Alt+F4 cancels")
                self.assertEqual(e2e.names_on_disk(self.workdir), [])

                z.fill(start="", stop="")
                z.click(z.start_button())
                box = z.wait_box(SHORT)
                _, box_frame = self.settled_frame(z, "Zarkel", other_than=(main,))
                self.assertCentred(box_frame, "box", self.choices["box_centred"])
                z.wait_active(box)
                z.key("Return")
                poll(lambda: len(z.x_window("Zarkel")) == 1, SHORT, "the box to close")

                count = 100
                z.fill("Dir%d-" % launch, "1", str(count))
                z.click(z.start_button())
                clicked = time.monotonic()
                progress, frame = self.settled_frame(z, "Progress", has_frame=False)
                self.assertCentred(frame, "progress window", self.choices["progress_centred"])
                box = z.wait_box(LONG)
                took = time.monotonic() - clicked
                self.assertEqual(z.box_text(box), DONE)
                self.assertEqual(outer_frame(z, progress), frame, "the progress window stayed")
                final, _ = self.settled_frame(z, "Zarkel", other_than=(main,))
                self.assertTrue(above(final, progress), "the final box above the progress window")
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
                z.wait_active(box)
                z.key("Return")
                poll(lambda: not z.x_window("Progress"), SHORT, "the progress window to hide")
                self.assertEqual(outer_frame(z, main), main_frame, "the main window stayed")
                z.stop()
                self.programs.remove(z)

    def test_minimising_during_a_batch_hides_the_progress_window(self):
        if not self.choices["minimises"]:
            self.skipTest("%s minimises no window on request" % OPTIONS.window_manager)
        z = self.launch()
        main, _ = self.shown_frame(z, "Zarkel")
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

    def test_restoring_brings_back_the_box_of_a_run(self):
        # The run's box is raised from the progress window, its transient,
        # and the progress window is hidden while the main window is
        # minimised: a window manager that minimises the box along with the
        # main window restores only the main window's own transients, and
        # left the box minimised and out of the taskbar, the main window
        # blocked behind it with no way left to dismiss it.
        if not self.choices["minimises"]:
            self.skipTest("%s minimises no window on request" % OPTIONS.window_manager)
        if OPTIONS.window_manager == "muffin":
            # muffin brings the box back itself; but Debian 13's muffin,
            # once a box was minimised with the main window and brought
            # back, no longer takes up the boxes of programs started after
            # it in the same session (their WM_STATE stays unset), with or
            # without the program's own restoring: the tests after this one
            # would fail for it.
            self.skipTest("muffin takes up no later box after this one")
        z = self.launch(subdirs=["Dir3"])
        main, _ = self.shown_frame(z, "Zarkel")
        z.fill("Dir", "1", "5")
        z.click(z.start_button())
        box = z.wait_box()
        self.assertEqual(z.box_text(box), e2e.NAME_EXISTS)
        # Minimised once the screen shows the box, as a person sees it
        # before reaching for the main window's minimise button.
        wid, _ = self.settled_frame(z, "Zarkel", other_than=(main,))
        poll(lambda: on_screen(wid), SHORT, "the box on the screen")
        z.wait_active(box)
        SESSION().run(["xdotool", "windowminimize", main])
        poll(lambda: "Iconic" in z.x_prop(main, "WM_STATE"), SHORT, "the main window minimised")
        SESSION().run(["xdotool", "windowactivate", main])
        poll(lambda: "Normal" in z.x_prop(main, "WM_STATE"), SHORT, "the main window restored")
        poll(lambda: len(z.x_window("Zarkel")) == 2, SHORT, "the box back on screen with the main window")
        poll(lambda: len(z.x_window("Progress")) == 1, SHORT, "the progress window back")
        # As the user finds it: on screen and holding the keyboard, so that
        # Enter dismisses it.
        z.dismiss(box, "Return")
        poll(lambda: not z.x_window("Progress"), SHORT, "the progress window hidden at the run's end")
        self.assertEqual(e2e.names_on_disk(self.workdir), ["Dir1", "Dir2", "Dir3"])

    def test_dialog_of_a_pause_stays_above_the_progress_window(self):
        # "NEW..." clicked during a run's pause: the dialog opens above the
        # progress window, which it blocks (icewm kept the progress window
        # in its layer above the others, whatever the program asked, until
        # it was asked in icewm's older layer hint too); and stays above it
        # once the minimised main window is restored: the progress window is
        # hidden with the main window and shown again on restoring, after
        # the dialog, and openbox and kwin stacked it above the dialog, both
        # centred on the screen, the dialog's field covered.
        if not self.choices["minimises"]:
            self.skipTest("%s minimises no window on request" % OPTIONS.window_manager)
        z = self.launch()
        main, _ = self.shown_frame(z, "Zarkel")
        z.fill("Dir", "1", str(e2e.LONG_RUN))
        z.click(z.start_button())
        poll(z.progress_window, SHORT, "the progress window")
        z.click(z.control(e2e.pyatspi.ROLE_PUSH_BUTTON, "NEW..."))
        dialog = poll(z.new_dir_dialog, SHORT, "the New dir dialog")
        wid, _ = self.settled_frame(z, "New dir")
        progress, _ = self.settled_frame(z, "Progress", has_frame=not self.choices["borderless"])
        poll(lambda: above(wid, progress), SHORT, "the dialog above the progress window it blocks")
        # Minimised once the screen shows the dialog, as a person sees it
        # before reaching for the main window's minimise button.
        poll(lambda: on_screen(wid), SHORT, "the dialog on the screen")
        z.wait_active(dialog, "the dialog")
        SESSION().run(["xdotool", "windowminimize", main])
        poll(lambda: "Iconic" in z.x_prop(main, "WM_STATE"), SHORT, "the main window minimised")
        poll(lambda: not z.x_window("Progress"), SHORT, "the progress window hidden with the main one")
        SESSION().run(["xdotool", "windowactivate", main])
        poll(lambda: "Normal" in z.x_prop(main, "WM_STATE"), SHORT, "the main window restored")
        wid, _ = self.settled_frame(z, "New dir")
        progress, _ = self.settled_frame(z, "Progress", has_frame=not self.choices["borderless"])
        z.wait_active(dialog, "the dialog")
        poll(lambda: above(wid, progress), SHORT, "the dialog above the progress window")
        z.key("Escape")
        poll(lambda: not z.x_window("New dir"), SHORT, "the dialog to close")
        box = z.wait_box(LONG)
        self.assertEqual(z.box_text(box), DONE)
        z.dismiss(box, "Return")
        self.assertEqual(len(e2e.names_on_disk(self.workdir)), e2e.LONG_RUN)

    def test_alt_f4_closes_the_window_that_has_the_keyboard(self):
        # A box's Alt+F4 dismisses it, the progress window's hides it (the
        # run goes on), the main window's ends the program: taken by the
        # window manager where it binds the key, by the program where it
        # binds nothing (i3, awesome, fvwm, wmaker, twm), where the key did
        # nothing but in the New dir dialog.
        z = self.launch()
        self.shown_frame(z, "Zarkel")
        z.fill("Dir", "", "")
        z.click(z.start_button())
        box = z.wait_box()
        z.wait_active(box)
        z.key("alt+F4")
        poll(lambda: not e2e.showing(box), SHORT, "the box to close on Alt+F4")

        z.fill(start="1", stop=str(e2e.LONG_RUN))
        z.click(z.start_button())
        window = poll(z.progress_window, SHORT, "the progress window")
        z.wait_active(window, "the progress window")
        z.key("alt+F4")
        poll(lambda: not z.x_window("Progress"), SHORT, "the progress window hidden on Alt+F4")
        self.assertIsNone(z.message_box(), "the run goes on")
        box = z.wait_box(LONG)
        self.assertEqual(z.box_text(box), DONE)
        z.dismiss(box, "Return")
        self.assertEqual(len(e2e.names_on_disk(self.workdir)), e2e.LONG_RUN)

        # The run's end hides the progress window after its box: until then
        # the window manager may hand the keyboard back to it (muffin does,
        # under load), and its Alt+F4 would hide it rather than end the
        # program. A person sees it gone and the main window active first.
        poll(lambda: not z.x_window("Progress"), SHORT, "the progress window to hide")
        z.wait_active(z.main, "the main window")
        z.key("alt+F4")
        # The whole exit, with the sanitizers' own checks at the end.
        self.assertEqual(z.wait_exit(LONG), 0)

    def test_decorations_and_taskbar(self):
        z = self.launch()
        main, _ = self.shown_frame(z, "Zarkel")
        with self.subTest("the main window has its taskbar button"):
            self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", net_states(z, main))

        z.click(z.control(e2e.pyatspi.ROLE_PUSH_BUTTON, "NEW..."))
        poll(z.new_dir_dialog, SHORT, "the New dir dialog")
        dialog, _ = self.settled_frame(z, "New dir")
        z.screenshot("dialog-" + OPTIONS.window_manager, [str(frame_window(dialog))], margin=4)
        with self.subTest("the dialog asks for border and caption only, closing kept"):
            flags, functions, decorations = motif_hints(z, dialog)
            self.assertTrue(flags & MWM_HINTS_FUNCTIONS and flags & MWM_HINTS_DECORATIONS, hex(flags))
            self.assertFalse(functions & MWM_FUNC_ALL, hex(functions))
            self.assertTrue(functions & MWM_FUNC_CLOSE, hex(functions))
            self.assertEqual(decorations, MWM_DECOR_BORDER | MWM_DECOR_TITLE)
        with self.subTest("the dialog is out of the taskbar"):
            self.assertLessEqual(set(self.choices["states"]), net_states(z, dialog))
        with self.subTest("what the window manager makes of it"):
            if self.choices["drawn"]:
                sys.stderr.write("%s draws %s\n" % (OPTIONS.window_manager, self.choices["drawn"]))
            actions = z.x_prop(dialog, "_NET_WM_ALLOWED_ACTIONS")
            if self.choices["close"] is None:
                self.assertNotIn("=", actions)
            else:
                self.assertEqual("_NET_WM_ACTION_CLOSE" in actions, self.choices["close"], actions)
        z.key("Escape")
        poll(lambda: not z.x_window("New dir"), SHORT, "the dialog to close")

        z.fill(start="", stop="")
        z.click(z.start_button())
        box = z.wait_box(SHORT)
        wid, _ = self.settled_frame(z, "Zarkel", other_than=(main,))
        with self.subTest("the box is out of the taskbar"):
            self.assertLessEqual(set(self.choices["states"]) & set(TASKBAR), net_states(z, wid))
        z.wait_active(box)
        z.key("Return")
        poll(lambda: len(z.x_window("Zarkel")) == 1, SHORT, "the box to close")

        z.fill("Dir", "1", str(e2e.LONG_RUN))
        z.click(z.start_button())
        (progress,) = poll(lambda: z.x_window("Progress"), SHORT, "the progress window")
        with self.subTest("the progress window is out of the taskbar and the pager, with no frame"):
            # Read from the window itself, once the window manager has taken
            # it and written its own states.
            poll(lambda: "Normal" in z.x_prop(progress, "WM_STATE"), SHORT, "the progress window managed")
            wanted = set(self.choices["states"])
            poll(lambda: wanted <= net_states(z, progress), SHORT, "the progress window's states %s" % sorted(wanted))
            if self.choices["borderless"]:
                self.assertEqual(outer_frame(z, progress)[2:], z.x_client_size(progress))
        box = z.wait_box(LONG)
        self.assertEqual(z.box_text(box), DONE)
        with self.subTest("the final box above the progress window"):
            final, _ = self.settled_frame(z, "Zarkel", other_than=(main,))
            self.assertTrue(above(final, progress))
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
