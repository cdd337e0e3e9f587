#!/usr/bin/python3
"""Whole-program tests of Zarkel.exe under Wine in Japanese (ja_JP.UTF-8).

Wine takes the ANSI code page from the locale: in ja_JP.UTF-8 it is 932,
whose double-byte characters may end in the backslash's byte 5C (表 is
95 5C, ソ is 83 5C), and Wine keeps the names on disk as UTF-8. Each test
makes a folder with such a name on the Linux side, opens it in the
program's directory list and runs a batch there; the directories must land
inside it (not beside it as データ表Dir1), and the list must show each name
as one line.

The harness (displays, desktops, the driver zdriver.exe) is that of
zarkel_wine_e2e.py; ctest runs this script with LC_ALL=ja_JP.UTF-8 and the
same options:

    /usr/bin/python3 zarkel_wine_ja_e2e.py --wine /usr/lib/wine/wine \\
        --zarkel build/win32/bin/Zarkel.exe --driver build/win32/bin/zdriver.exe \\
        --screenshots build/win32/win32-e2e-screenshots [unittest arguments]
"""

import argparse
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import zarkel_wine_e2e  # noqa: E402
from zarkel_wine_e2e import DONE, SHORT, WineDesktopTest, poll  # noqa: E402

# Ends in 表 (95 5C in code page 932).
DEETA_HYO = "データ表"
# Begins with ソ (83 5C).
SOFUTO = "ソフト"
# The batch's base name. (Typed through the display, as the tests type; a
# Japanese character typed so does not reach the field whole under Wine.)
BASE_NAME = "Dir"


class ZarkelInJapanese(WineDesktopTest):
    def path_lines(self, folder):
        """The list's lines from the root down to folder inside the test's
        own one."""
        return ["C:\\", "zarkel-e2e", self.name, folder]

    def open_line(self, name):
        """Double-clicks the list's line of that name and waits until the
        open line is another than the test's folder."""
        directories = self.control("Form1", "DirectoryListBox1")
        items = directories["items"]
        self.assertEqual(items.count(name), 1, items)
        self.click(directories["itemRects"][items.index(name)], repeat=2)
        poll(lambda: self.selected_line() != self.name, SHORT, "%s to be opened" % name)

    def batch_inside(self, folder):
        os.mkdir(os.path.join(self.workdir, folder))
        self.start_program()
        # The program reads the folder's name whole: one subdirectory line.
        self.assertEqual(self.list_items(), self.path_lines(folder)[:3] + [folder])

        self.open_line(folder)
        # Opened, the folder is the last path line and not its own child.
        directories = self.control("Form1", "DirectoryListBox1")
        self.assertEqual(directories["items"], self.path_lines(folder))
        self.assertEqual(directories["selection"], 3)
        self.screenshot("opened")

        self.enter_batch(BASE_NAME, "1", "3")
        self.click_start()
        box = self.wait_box(DONE)
        self.screenshot("done")
        names = [BASE_NAME + str(n) for n in (1, 2, 3)]
        # On disk (UTF-8 file names): inside the folder, nothing beside it.
        self.assertEqual(self.made(folder), names)
        self.assertEqual(self.made(), [folder])
        self.assertEqual(
            [n for n in os.listdir(os.path.dirname(self.workdir)) if n.startswith(self.name)],
            [self.name],
        )
        # The list, still on the folder, shows them.
        directories = self.control("Form1", "DirectoryListBox1")
        self.assertEqual(directories["items"], self.path_lines(folder) + names)
        self.assertEqual(directories["selection"], 3)
        self.dismiss(box)

    def test_batch_inside_a_folder_whose_name_ends_in_5c(self):
        self.batch_inside(DEETA_HYO)

    def test_batch_inside_a_folder_whose_name_holds_5c(self):
        self.batch_inside(SOFUTO)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine", default="wine")
    parser.add_argument("--zarkel")
    parser.add_argument("--driver")
    parser.add_argument("--screenshots")
    parser.add_argument("--list", action="store_true", help="print the test methods and stop")
    options, rest = parser.parse_known_args()
    if options.list:
        for name in unittest.TestLoader().getTestCaseNames(ZarkelInJapanese):
            print(name)
        return 0
    for needed in ("zarkel", "driver", "screenshots"):
        if not getattr(options, needed):
            parser.error("--%s is required" % needed)
    if "WINEPREFIX" not in os.environ:
        parser.error("WINEPREFIX is not set: run under ctest or set the Wine environment")
    zarkel_wine_e2e.OPTIONS = options
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
