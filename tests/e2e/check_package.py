#!/usr/bin/python3
"""Builds the Debian package with cpack, unpacks it into a temporary root
and checks what a user's machine would get: the control fields and their
dependencies, the files and where they land, that the installed desktop
entry, metainfo and icons fit together, the manual page, licence and change
log, and that Debian's package checker lintian has nothing to say about it.
With --hardened (a build with Debian's hardening flags, the app preset's),
also that lintian has not even a note about hardening and that
hardening-check finds every feature in the program.

    /usr/bin/python3 check_package.py --cpack-config BUILD/CPackConfig.cmake \\
        --work BUILD/tests/e2e/package --app-id example.zarkel.Zarkel \\
        --version 1.0.1.42
"""

import argparse
import configparser
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

OPTIONS = None
ICON_SIZES = (32, 48, 64, 128, 256)


def run(*argv, cwd=None):
    result = subprocess.run(argv, cwd=cwd, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise AssertionError(
            "%s failed (%d):\n%s%s" % (" ".join(argv), result.returncode, result.stdout, result.stderr)
        )
    return result.stdout


def package_list(text):
    """Package names of a Depends-style field, without versions."""
    names = []
    for group in text.split(","):
        for alternative in group.split("|"):
            name = re.sub(r"\(.*?\)|\[.*?\]|:any", "", alternative).strip()
            if name:
                names.append(name)
    return names


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(OPTIONS.work, exist_ok=True)
        cls.tmp = tempfile.mkdtemp(prefix="deb-", dir=OPTIONS.work)
        out = os.path.join(cls.tmp, "out")
        run("cpack", "--config", OPTIONS.cpack_config, "-G", "DEB", "-B", out)
        debs = [name for name in os.listdir(out) if name.endswith(".deb")]
        if len(debs) != 1:
            raise AssertionError("expected one .deb, cpack made %s" % debs)
        cls.deb = os.path.join(out, debs[0])
        cls.root = os.path.join(cls.tmp, "root")
        run("dpkg-deb", "-x", cls.deb, cls.root)
        cls.fields = {}
        for field in ("Package", "Version", "Architecture", "Maintainer", "Section", "Priority",
                      "Depends", "Recommends", "Homepage", "Description"):
            cls.fields[field] = run("dpkg-deb", "-f", cls.deb, field).strip()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def test_control_fields(self):
        arch = run("dpkg", "--print-architecture").strip()
        expected = {
            "Package": "zarkel",
            "Version": OPTIONS.version,
            "Architecture": arch,
            "Section": "utils",
            "Priority": "optional",
            "Homepage": "https://www.zarkel.example/",
        }
        for field, value in expected.items():
            with self.subTest(field):
                self.assertEqual(self.fields[field], value)
        self.assertRegex(self.fields["Maintainer"], r"^[^<>]+ <[^@<>]+@[^@<>]+>$")
        self.assertTrue(
            self.fields["Description"].startswith("Makes a numbered series of directories in one go"),
            self.fields["Description"],
        )
        self.assertEqual(os.path.basename(self.deb), "zarkel_%s_%s.deb" % (OPTIONS.version, arch))

    def test_depends_on_the_qt_and_cxx_run_time(self):
        depends = package_list(self.fields["Depends"])
        for package in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
            with self.subTest(package):
                self.assertIn(package, depends, self.fields["Depends"])
        self.assertIn("fonts-dejavu-core", package_list(self.fields["Recommends"]))
        self.assertIn("qt6-wayland", package_list(self.fields["Recommends"]))
        # Versions come from the shared-library information, not guesses.
        self.assertRegex(self.fields["Depends"], r"libqt6core6 \(>= 6\.")
        for package in package_list(self.fields["Recommends"]) + depends:
            with self.subTest("known to apt", package=package):
                status = subprocess.run(
                    ["apt-cache", "show", "--no-all-versions", package],
                    capture_output=True,
                    text=True,
                )
                self.assertEqual(status.returncode, 0, package + ": " + status.stderr)

    def test_files_land_where_the_desktop_looks(self):
        app = OPTIONS.app_id
        files = []
        for folder, _dirs, names in os.walk(self.root):
            for name in names:
                files.append(os.path.relpath(os.path.join(folder, name), self.root))
        expected = [
            "usr/bin/zarkel",
            "usr/share/applications/%s.desktop" % app,
            "usr/share/metainfo/%s.metainfo.xml" % app,
            "usr/share/icons/hicolor/scalable/apps/%s.svg" % app,
        ] + ["usr/share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, app) for s in ICON_SIZES]
        for relative in expected:
            with self.subTest(relative):
                self.assertIn(relative, files)
        for relative in files:
            with self.subTest("under /usr", file=relative):
                self.assertTrue(relative.startswith("usr/"), relative)
        binary = self.path("usr/bin/zarkel")
        self.assertTrue(os.access(binary, os.X_OK))
        self.assertIn("ELF", run("file", "-b", binary))
        missing = [line for line in run("ldd", binary).splitlines() if "not found" in line]
        self.assertEqual(missing, [])
        for size in ICON_SIZES:
            with self.subTest("icon", size=size):
                icon = self.path("usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, app))
                self.assertIn("PNG image data, %d x %d" % (size, size), run("file", "-b", icon))
        svg = ElementTree.parse(self.path("usr/share/icons/hicolor/scalable/apps/%s.svg" % app))
        self.assertEqual(svg.getroot().tag, "{http://www.w3.org/2000/svg}svg")

    def test_cmake_install_puts_the_same_files(self):
        prefix = os.path.join(self.tmp, "prefix")
        run("cmake", "--install", os.path.dirname(OPTIONS.cpack_config), "--prefix", prefix)
        installed = sorted(
            os.path.relpath(os.path.join(folder, name), prefix)
            for folder, _dirs, names in os.walk(prefix)
            for name in names
        )
        packaged = sorted(
            os.path.relpath(os.path.join(folder, name), self.path("usr"))
            for folder, _dirs, names in os.walk(self.path("usr"))
            for name in names
        )
        self.assertEqual(installed, packaged)
        self.assertIn("share/man/man1/zarkel.1.gz", installed)

    def test_desktop_entry_and_metainfo_fit_together(self):
        app = OPTIONS.app_id
        desktop = self.path("usr/share/applications/%s.desktop" % app)
        metainfo = self.path("usr/share/metainfo/%s.metainfo.xml" % app)
        run("desktop-file-validate", desktop)
        run("appstreamcli", "validate", "--no-net", metainfo)

        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(desktop)
        section = entry["Desktop Entry"]
        self.assertEqual(section["Exec"], "zarkel", "no arguments: the program takes none")
        self.assertTrue(os.path.exists(self.path("usr/bin/" + section["Exec"])))
        self.assertEqual(section["Icon"], app)
        self.assertEqual(section["Name"], "Zarkel")

        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), app)
        self.assertEqual(component.findtext("launchable"), app + ".desktop")
        self.assertEqual(component.findtext("summary"), section["Comment"])
        self.assertEqual(component.findtext("provides/binary"), "zarkel")
        self.assertEqual(component.find("releases/release").get("version"), OPTIONS.version)
        self.assertEqual(component.findtext("metadata_license"), "CC0-1.0")
        self.assertEqual(component.findtext("project_license"), "MIT")
        shot = component.findtext("screenshots/screenshot/image")
        self.assertTrue(shot.endswith("/docs/zarkel-main.png"), shot)

    def assertCompressedForDebian(self, relative):
        """gzip -9n: maximum compression, no file name and no time stamp."""
        with open(self.path(relative), "rb") as stream:
            header = stream.read(10)
        self.assertEqual(header[:3], b"\x1f\x8b\x08", relative + " is not gzip")
        self.assertEqual(header[3] & 0x08, 0, relative + " holds a file name")
        self.assertEqual(header[4:8], b"\0\0\0\0", relative + " holds a time stamp")
        self.assertEqual(header[8], 2, relative + " is not compressed with -9")

    def test_manual_page(self):
        page = "usr/share/man/man1/zarkel.1.gz"
        self.assertCompressedForDebian(page)
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        shown = subprocess.run(
            ["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", self.path(page)],
            capture_output=True,
            text=True,
            env=env,
        )
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertEqual(shown.stderr, "", "groff warns about the page")
        text = re.sub(r".\x08", "", shown.stdout)
        self.assertRegex(text, r"NAME\s+zarkel - ")
        self.assertRegex(text, r"SYNOPSIS\s+zarkel\s*\n")
        for section in ("DESCRIPTION", "OPTIONS", "ENVIRONMENT", "EXIT STATUS"):
            with self.subTest(section):
                self.assertRegex(text, r"\n%s\n" % section)
        self.assertIn("DISPLAY", text)

    def test_licence_and_change_log(self):
        with open(self.path("usr/share/doc/zarkel/copyright"), encoding="utf-8") as stream:
            copyright = stream.read()
        self.assertTrue(
            copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
        )
        self.assertIn("\nLicense: Expat\n", copyright)
        self.assertIn("Copyright: 2026 The Zarkel developers\n", copyright)

        log = "usr/share/doc/zarkel/changelog.gz"
        self.assertCompressedForDebian(log)
        with gzip.open(self.path(log), "rt", encoding="utf-8") as stream:
            first = stream.readline()
        # The newest entry is the package's own version.
        self.assertEqual(first, "zarkel (%s) unstable; urgency=medium\n" % OPTIONS.version)
        parsed = run("dpkg-parsechangelog", "-l", self.path(log), "-S", "Version").strip()
        self.assertEqual(parsed, OPTIONS.version)

    def test_lintian_reports_nothing(self):
        # Tags accepted on purpose are overridden in the package, each with its
        # reason; everything else that lintian calls an error or a warning
        # fails here. Its notes (I:) are printed for whoever reads the log.
        checked = subprocess.run(
            ["lintian", "--fail-on", "error,warning", "--display-info", "--show-overrides",
             "--no-tag-display-limit", self.deb],
            capture_output=True,
            text=True,
            timeout=300,
        )
        print(checked.stdout, end="", file=sys.stderr)
        complaints = [line for line in checked.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(complaints, [], checked.stdout)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        if OPTIONS.hardened:
            # hardening-no-bindnow, hardening-no-fortify-functions and the like
            # are only notes (I:), so they are looked for by name.
            notes = [line for line in checked.stdout.splitlines() if "hardening-" in line]
            self.assertEqual(notes, [], checked.stdout)

    def test_program_is_hardened(self):
        if not OPTIONS.hardened:
            self.skipTest("a build without --hardened")
        # Control-flow protection is not asked for: Debian 12's C start files
        # (Scrt1.o, crti.o, crtn.o) carry no IBT/SHSTK property, so no program
        # linked there is marked, whatever its own code.
        checked = subprocess.run(
            ["hardening-check", "--nocfprotection", self.path("usr/bin/zarkel")],
            capture_output=True,
            text=True,
            timeout=60,
        )
        print(checked.stdout, end="", file=sys.stderr)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cpack-config", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--hardened", action="store_true")
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
