#!/usr/bin/python3
"""Builds the Debian package as Debian builds its own (dpkg-buildpackage
-us -uc -b in a copy of the sources), unpacks it into a temporary root and
checks what a user's machine would get: the control fields and their
dependencies, the files and where they land with the modes Debian wants,
that the installed desktop entry, metainfo and icons fit together, the
manual page, licence and change log, that Debian's package checker lintian
has nothing to say about it, not even a note about hardening, and that
hardening-check finds every feature in the program.

    /usr/bin/python3 check_package.py --sources . --work build/dev/tests/e2e/package \\
        --app-id example.zarkel.Zarkel --version 1.0.1.42

or, for a package built already, with the build folder it was installed
from (debian/rules builds in obj-<triplet>/):

    /usr/bin/python3 check_package.py --deb ZARKEL.deb --build OBJ-DIR ...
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


def source_files(top):
    """The sources: the files git knows of, committed or not, and new files it
    does not ignore; without git, every file but the build trees."""
    listed = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=top, capture_output=True)
    if listed.returncode == 0:
        names = listed.stdout.decode().split("\0")
    else:
        names = [os.path.relpath(os.path.join(folder, name), top)
                 for folder, dirs, files in os.walk(top) for name in files]
    return sorted(name for name in names
                  if name and not name.startswith(("build/", "obj-", ".git/"))
                  and os.path.isfile(os.path.join(top, name)))


def copy_sources(top, target, shift=0):
    """The sources of top into target, each file's times moved by shift
    seconds."""
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    for name in source_files(top):
        destination = os.path.join(target, name)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        shutil.copy2(os.path.join(top, name), destination)
        if shift:
            stamp = os.stat(destination).st_mtime + shift
            os.utime(destination, (stamp, stamp))


def build_deb(sources, env=None, umask=None):
    """dpkg-buildpackage -us -uc -b in sources; the .deb (beside sources) and
    the build folder it was installed from."""
    jobs = min(len(os.sched_getaffinity(0)), 6)
    result = subprocess.run(
        ["dpkg-buildpackage", "-us", "-uc", "-b", "-j%d" % jobs], cwd=sources, env=env,
        capture_output=True, text=True, timeout=1800,
        preexec_fn=(lambda: os.umask(umask)) if umask is not None else None)
    if result.returncode != 0:
        raise AssertionError("dpkg-buildpackage failed in %s (%d):\n%s%s" % (
            sources, result.returncode, result.stdout[-6000:], result.stderr[-4000:]))
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    version = subprocess.run(["dpkg-parsechangelog", "-S", "Version"], cwd=sources,
                             capture_output=True, text=True, check=True).stdout.strip()
    parent = os.path.dirname(os.path.abspath(sources))
    triplet = subprocess.run(["dpkg-architecture", "-q", "DEB_HOST_MULTIARCH"],
                             capture_output=True, text=True, check=True).stdout.strip()
    return (os.path.join(parent, "zarkel_%s_%s.deb" % (version, arch)),
            os.path.join(sources, "obj-" + triplet))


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
        if OPTIONS.deb:
            cls.deb, cls.build = OPTIONS.deb, OPTIONS.build
        else:
            sources = os.path.join(cls.tmp, "zarkel")
            copy_sources(OPTIONS.sources, sources)
            cls.deb, cls.build = build_deb(sources)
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
                names = [name for name in depends if name in (package, package + "t64")]
                self.assertTrue(names, package + " is not in " + self.fields["Depends"])
        self.assertIn("fonts-dejavu-core", package_list(self.fields["Recommends"]))
        self.assertIn("qt6-wayland", package_list(self.fields["Recommends"]))
        # Versions come from the shared-library information, not guesses
        # (Debian 13 names the library's package for its 64-bit time_t).
        self.assertRegex(self.fields["Depends"], r"libqt6core6(t64)? \(>= 6\.")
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
        run("cmake", "--install", self.build, "--prefix", prefix)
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

    def test_modes_whatever_the_builders_umask(self):
        # Folders rwxr-xr-x, files rw-r--r-- and the program rwxr-xr-x, owned
        # by root, as Debian wants them, even from a builder whose umask lets
        # the group write (002).
        listing = run("dpkg-deb", "-c", self.deb).splitlines()
        self.assertTrue(listing)
        for line in listing:
            mode, owner, _size, _date, _time, name = line.split(None, 5)
            with self.subTest(name):
                self.assertEqual(owner, "root/root")
                if mode.startswith("d"):
                    self.assertEqual(mode, "drwxr-xr-x")
                elif name == "./usr/bin/zarkel":
                    self.assertEqual(mode, "-rwxr-xr-x")
                else:
                    self.assertEqual(mode, "-rw-r--r--")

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
        # groff 1.23 (Debian 13) writes bold and underline as escape codes
        # unless told not to; both kinds are taken out below.
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", GROFF_NO_SGR="1", MAN_KEEP_FORMATTING="")
        shown = subprocess.run(
            ["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", self.path(page)],
            capture_output=True,
            text=True,
            env=env,
        )
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertEqual(shown.stderr, "", "groff warns about the page")
        text = re.sub(r"\x1b\[[0-9;]*m", "", re.sub(r".\x08", "", shown.stdout))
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
        # hardening-no-bindnow, hardening-no-fortify-functions and the like
        # are only notes (I:), so they are looked for by name.
        notes = [line for line in checked.stdout.splitlines() if "hardening-" in line]
        self.assertEqual(notes, [], checked.stdout)

    def test_program_is_hardened(self):
        # Control-flow protection is not asked for: Debian 12's C start files
        # (Scrt1.o, crti.o, crtn.o) carry no IBT/SHSTK property, so no program
        # linked there is marked, whatever its own code. Debian 13's
        # hardening-check also looks for branch protection, which is arm64's
        # (-mbranch-protection), not x86's: asked for only there.
        skipped = ["--nocfprotection"]
        helped = subprocess.run(["hardening-check", "--help"], capture_output=True, text=True)
        arch = run("dpkg", "--print-architecture").strip()
        if "--nobranchprotection" in helped.stdout + helped.stderr and arch != "arm64":
            skipped.append("--nobranchprotection")
        checked = subprocess.run(
            ["hardening-check"] + skipped + [self.path("usr/bin/zarkel")],
            capture_output=True,
            text=True,
            timeout=60,
        )
        print(checked.stdout, end="", file=sys.stderr)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sources", help="the sources to build the package from")
    parser.add_argument("--deb", help="a package built already, instead of --sources")
    parser.add_argument("--build", help="with --deb: the build folder it was installed from")
    parser.add_argument("--work", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--version", required=True)
    OPTIONS, rest = parser.parse_known_args()
    if bool(OPTIONS.sources) == bool(OPTIONS.deb) or bool(OPTIONS.deb) != bool(OPTIONS.build):
        parser.error("either --sources, or --deb with --build")
    if OPTIONS.sources:
        OPTIONS.sources = os.path.abspath(OPTIONS.sources)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
