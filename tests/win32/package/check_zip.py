#!/usr/bin/python3
"""Checks the download for Windows users that scripts/win32_zip.py makes
from a Windows build tree: what it holds, in which order, with Windows'
line ends, and the same bytes every time.

    check_zip.py --script scripts/win32_zip.py --build build/win32 \\
        --version 1.0.1.42 --licence LICENSE [unittest arguments]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

OPTIONS = None


class TheWindowsZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="zarkel-zip-")
        cls.paths = []
        for run, stamp in (("first", "1766102400"), ("second", "1766102400"), ("other", "1600000000")):
            output = os.path.join(cls.folder.name, run)
            env = dict(os.environ, SOURCE_DATE_EPOCH=stamp)
            made = subprocess.run(
                [sys.executable, OPTIONS.script, OPTIONS.build, "--output", output],
                env=env, capture_output=True, text=True, check=True, timeout=60)
            cls.paths.append(made.stdout.strip())
        cls.zip = zipfile.ZipFile(cls.paths[0])

    @classmethod
    def tearDownClass(cls):
        cls.zip.close()
        cls.folder.cleanup()

    def test_it_is_named_after_the_version(self):
        self.assertEqual(os.path.basename(self.paths[0]), "zarkel-%s-win32.zip" % OPTIONS.version)
        self.assertEqual(os.path.dirname(self.paths[0]), os.path.join(self.folder.name, "first"))

    def test_it_holds_the_program_the_licence_and_the_readme_in_that_order(self):
        self.assertEqual(self.zip.namelist(), ["Zarkel.exe", "LICENSE.txt", "README.txt"])
        self.assertIsNone(self.zip.testzip())
        with open(os.path.join(OPTIONS.build, "bin", "Zarkel.exe"), "rb") as program:
            self.assertEqual(self.zip.read("Zarkel.exe"), program.read())

    def test_the_texts_have_windows_line_ends(self):
        with open(OPTIONS.licence, "rb") as licence:
            expected = licence.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        self.assertEqual(self.zip.read("LICENSE.txt"), expected)
        readme = self.zip.read("README.txt")
        self.assertTrue(readme.endswith(b"\r\n"))
        self.assertEqual(readme.count(b"\n"), readme.count(b"\r\n"))
        self.assertEqual(readme.count(b"\r"), readme.count(b"\r\n"))
        text = readme.decode("utf-8")
        self.assertTrue(text.startswith("Zarkel %s for Windows\r\n" % OPTIONS.version))
        # Every placeholder filled in.
        self.assertNotIn("@VERSION@", text)
        self.assertNotIn("@HOMEPAGE@", text)
        self.assertIn("Zarkel.exe", text)
        self.assertIn("LICENSE.txt", text)

    def test_the_same_sources_give_the_same_bytes(self):
        with open(self.paths[0], "rb") as first, open(self.paths[1], "rb") as second:
            self.assertEqual(first.read(), second.read())
        for info in self.zip.infolist():
            self.assertEqual(info.date_time, time.gmtime(1766102400)[:6])
            self.assertEqual((info.create_system, info.external_attr), (0, 0x20))
        with zipfile.ZipFile(self.paths[2]) as other:
            self.assertEqual([info.date_time for info in other.infolist()],
                             [time.gmtime(1600000000)[:6]] * 3)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--script", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--licence", required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
