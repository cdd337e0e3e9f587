#!/usr/bin/python3
"""Makes the download for Windows users, zarkel-<version>-win32.zip, from a
Windows build tree (scripts/dev.sh package uses build/win32-app):

    win32_zip.py BUILD_DIR [--output DIR]

The zip holds Zarkel.exe, LICENSE.txt and README.txt (both with Windows'
CRLF line ends), in that order. The same sources give the same bytes: the
members carry the time of the last commit (SOURCE_DATE_EPOCH when set, as
reproducible builds name it) and no owner or permissions of the build
machine. Prints the zip's path.
"""

import argparse
import os
import re
import subprocess
import sys
import time
import zipfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The earliest time a zip member can carry (MS-DOS dates start in 1980).
ZIP_EPOCH = 315532800


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(r"%s:[A-Z]+=(.*)$" % re.escape(name), line.rstrip("\n"))
            if match:
                return match.group(1)
    raise SystemExit("%s is not in %s/CMakeCache.txt" % (name, build))


def source_time():
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        stamp = subprocess.run(
            ["git", "-C", SOURCE, "log", "-1", "--format=%ct"],
            capture_output=True, text=True, check=True).stdout.strip()
        return int(stamp)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return ZIP_EPOCH


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def member(name, data, stamp):
    info = zipfile.ZipInfo(name, time.gmtime(max(stamp, ZIP_EPOCH))[:6])
    info.compress_type = zipfile.ZIP_DEFLATED
    # Made on "MS-DOS", with the archive attribute alone (FILE_ATTRIBUTE_ARCHIVE,
    # as Windows' own zips): no owner or mode of this machine.
    info.create_system = 0
    info.external_attr = 0x20
    return info, data


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--output", help="folder of the zip (BUILD_DIR when not given)")
    options = parser.parse_args()

    version = cache_value(options.build, "CMAKE_PROJECT_VERSION")
    homepage = cache_value(options.build, "CMAKE_PROJECT_HOMEPAGE_URL")
    with open(os.path.join(options.build, "bin", "Zarkel.exe"), "rb") as program:
        exe = program.read()
    with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as licence:
        licence_text = licence.read()
    with open(os.path.join(SOURCE, "data", "windows", "README.txt"), encoding="utf-8") as readme:
        readme_text = readme.read().replace("@VERSION@", version).replace("@HOMEPAGE@", homepage)

    stamp = source_time()
    output = options.output or options.build
    os.makedirs(output, exist_ok=True)
    path = os.path.join(output, "zarkel-%s-win32.zip" % version)
    with zipfile.ZipFile(path + ".part", "w") as archive:
        for name, data in (("Zarkel.exe", exe), ("LICENSE.txt", crlf(licence_text)),
                           ("README.txt", crlf(readme_text))):
            info, data = member(name, data, stamp)
            archive.writestr(info, data, compresslevel=9)
    os.replace(path + ".part", path)
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
