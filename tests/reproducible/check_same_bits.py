#!/usr/bin/python3
"""Builds the program twice from the same sources and checks that the two
builds give the same bits: the Debian package of the app preset and the
Zarkel.exe of the win32-app preset with its zip for Windows users
(scripts/win32_zip.py), each compared byte for byte.

The sources (the files git knows of, committed or not, and new files it does
not ignore) are copied into two folders of different paths and lengths, the
second copy's files with other modification times, and each copy is
configured, built and packaged on its own, one after the other, so that the
two builds also run at different times. The builds get no SOURCE_DATE_EPOCH
from the environment, so that they must do without one: the copies have no
git history, and the build takes the date of the change log's newest entry.

On top, the things that make the bits trustworthy are checked on the first
build: every entry of the .deb carries that date and root as its owner, the
installed program is hardened (hardening-check, and the package test
tests/e2e/check_package.py with --hardened: lintian says nothing about
hardening), and Zarkel.exe has no link time in its header and keeps address
space randomisation and data execution prevention.

When the bits differ, the test names the files inside that differ; for the
whole story compare the two with diffoscope (Debian's package diffoscope):

    diffoscope build/reproducible/one/zarkel/build/app/zarkel_*.deb \\
        build/reproducible/second-build/zarkel-sources/build/app/zarkel_*.deb

    python3 tests/reproducible/check_same_bits.py [--work FOLDER]
"""

import argparse
import hashlib
import io
import os
import shutil
import struct
import subprocess
import sys
import tarfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ONE_HOUR = 3600


def run(argv, cwd, env=None, log=None):
    started = time.monotonic()
    result = subprocess.run(argv, cwd=cwd, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("%s failed in %s (%d):\n%s%s" % (" ".join(argv), cwd, result.returncode,
                                                   result.stdout[-4000:], result.stderr[-4000:]))
    if log is not None:
        log.append("%-45s %6.1f s" % (" ".join(argv)[:45], time.monotonic() - started))
    return result.stdout


def source_files():
    listed = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=TOP, capture_output=True, check=True).stdout.decode().split("\0")
    return sorted(name for name in listed
                  if name and not name.startswith("build/") and os.path.isfile(os.path.join(TOP, name)))


def copy_sources(target, shift):
    """The sources into target, each file's times moved by shift seconds."""
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    for name in source_files():
        destination = os.path.join(target, name)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        shutil.copy2(os.path.join(TOP, name), destination)
        if shift:
            stamp = os.stat(destination).st_mtime + shift
            os.utime(destination, (stamp, stamp))


def build(sources, env, log):
    for preset in ("app", "win32-app"):
        run(["cmake", "--preset", preset], sources, env, log)
        run(["cmake", "--build", "--preset", preset], sources, env, log)
    app = os.path.join(sources, "build", "app")
    for old in os.listdir(app):
        if old.endswith(".deb"):
            os.remove(os.path.join(app, old))
    run(["cpack", "-G", "DEB"], app, env, log)
    debs = [name for name in os.listdir(app) if name.endswith(".deb")]
    if len(debs) != 1:
        sys.exit("expected one .deb in %s, found %s" % (app, debs))
    # The download for Windows users, as scripts/dev.sh package makes it.
    windows = os.path.join(sources, "build", "win32-app")
    zip_path = run([sys.executable, os.path.join(sources, "scripts", "win32_zip.py"), windows],
                   sources, env, log).strip().splitlines()[-1]
    return {
        "deb": os.path.join(app, debs[0]),
        "exe": os.path.join(windows, "bin", "Zarkel.exe"),
        "zip": os.path.join(windows, zip_path) if not os.path.isabs(zip_path) else zip_path,
    }


def read(path):
    with open(path, "rb") as stream:
        return stream.read()


def ar_members(data):
    """(name, mtime, uid, gid, mode, bytes) of each member of an ar archive."""
    if not data.startswith(b"!<arch>\n"):
        raise ValueError("not an ar archive")
    members = []
    pos = 8
    while pos < len(data):
        header = data[pos:pos + 60]
        name = header[0:16].decode().strip().rstrip("/")
        size = int(header[48:58])
        members.append((name, int(header[16:28]), int(header[28:34]), int(header[34:40]),
                        header[40:48].decode().strip(), data[pos + 60:pos + 60 + size]))
        pos += 60 + size + (size % 2)
    return members


def tar_entries(data):
    """Each entry of a (compressed) tar archive, in order, with its metadata
    and the hash of its contents."""
    entries = []
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        for info in archive:
            contents = archive.extractfile(info).read() if info.isfile() else b""
            entries.append((info.name, info.type, oct(info.mode), info.uid, info.gid, info.uname,
                            info.gname, info.mtime, info.linkname, info.size,
                            hashlib.sha256(contents).hexdigest()))
    return entries


def deb_parts(path):
    """The .deb as its ar members and, for the two tar members, their entries."""
    parts = {}
    for name, mtime, uid, gid, mode, contents in ar_members(read(path)):
        parts[name] = {"mtime": mtime, "owner": (uid, gid), "mode": mode,
                       "sha256": hashlib.sha256(contents).hexdigest()}
        if ".tar" in name:
            parts[name]["entries"] = tar_entries(contents)
    return parts, [member[0] for member in ar_members(read(path))]


def explain_deb(first, second):
    lines = []
    (one, order_one), (two, order_two) = deb_parts(first), deb_parts(second)
    if order_one != order_two:
        lines.append("ar members %s against %s" % (order_one, order_two))
    for name in order_one:
        if name not in two:
            continue
        for key in ("mtime", "owner", "mode"):
            if one[name][key] != two[name][key]:
                lines.append("%s: %s %s against %s" % (name, key, one[name][key], two[name][key]))
        if "entries" in one[name]:
            a, b = one[name]["entries"], two[name]["entries"]
            if [e[0] for e in a] != [e[0] for e in b]:
                lines.append("%s: other entries or order:\n  %s\n  %s" % (
                    name, [e[0] for e in a], [e[0] for e in b]))
            for x, y in zip(a, b):
                if x != y:
                    lines.append("%s: %s\n  %s\n  %s" % (name, x[0], x, y))
    return lines


def check_deb_metadata(deb, epoch):
    problems = []
    parts, order = deb_parts(deb)
    if order[0] != "debian-binary":
        problems.append("the .deb begins with %s" % order[0])
    for name in order:
        if parts[name]["mtime"] != epoch:
            problems.append("ar member %s has time %d, not %d" % (name, parts[name]["mtime"], epoch))
        if parts[name]["owner"] != (0, 0):
            problems.append("ar member %s belongs to %s" % (name, parts[name]["owner"]))
        for entry in parts[name].get("entries", []):
            if entry[7] != epoch:
                problems.append("%s: %s has time %d, not %d" % (name, entry[0], entry[7], epoch))
            if entry[3:7] != (0, 0, "root", "root"):
                problems.append("%s: %s belongs to %s" % (name, entry[0], entry[3:7]))
    return problems


def check_exe_header(exe):
    """The PE header: no link time, ASLR and DEP on, no stack-protector DLL."""
    data = read(exe)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    problems = []
    if data[pe:pe + 4] != b"PE\0\0":
        return ["%s is not a PE file" % exe]
    stamp = struct.unpack_from("<I", data, pe + 8)[0]
    if stamp != 0:
        problems.append("Zarkel.exe's COFF time stamp is %d, not 0" % stamp)
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x10B:
        problems.append("Zarkel.exe is not a PE32 (32-bit) program")
    characteristics = struct.unpack_from("<H", data, optional + 70)[0]
    for flag, name in ((0x40, "DYNAMIC_BASE (ASLR)"), (0x100, "NX_COMPAT (DEP)")):
        if not characteristics & flag:
            problems.append("Zarkel.exe lacks %s" % name)
    if b"libssp" in data.lower():
        problems.append("Zarkel.exe names libssp: the stack protector's DLL")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--work", default=os.path.join(TOP, "build", "reproducible"))
    options = parser.parse_args()

    env = dict(os.environ)
    env.pop("SOURCE_DATE_EPOCH", None)

    # Two folders whose paths differ in every way: depth, names, length.
    copies = [os.path.join(options.work, "one", "zarkel"),
              os.path.join(options.work, "second-build", "zarkel-sources")]
    results = []
    log = []
    for number, sources in enumerate(copies):
        started = time.monotonic()
        copy_sources(sources, -ONE_HOUR * number)
        results.append(build(sources, env, log))
        log.append("build %d in %s: %.1f s" % (number + 1, sources, time.monotonic() - started))
    print("\n".join(log))

    problems = []
    for kind in ("deb", "exe", "zip"):
        first, second = results[0][kind], results[1][kind]
        if read(first) == read(second):
            print("same bits: %s (%d bytes)" % (os.path.basename(first), len(read(first))))
            continue
        problems.append("%s and %s differ" % (first, second))
        if kind == "deb":
            problems.extend("  " + line for line in explain_deb(first, second))
    changed = int(subprocess.run(
        ["dpkg-parsechangelog", "-l", os.path.join(TOP, "data", "debian", "changelog"), "-S",
         "Timestamp"], capture_output=True, text=True, check=True).stdout)
    epoch = source_date(os.path.join(copies[0], "build", "app"))
    if epoch != changed:
        problems.append("the build's date for cpack is %s, not the change log's %d" % (epoch, changed))
    problems.extend(check_deb_metadata(results[0]["deb"], changed))
    problems.extend(check_exe_header(results[0]["exe"]))

    # The packaged program's hardening, by the package test and its lintian.
    app = os.path.join(copies[0], "build", "app")
    checked = subprocess.run(
        [sys.executable, os.path.join(TOP, "tests", "e2e", "check_package.py"),
         "--cpack-config", os.path.join(app, "CPackConfig.cmake"),
         "--work", os.path.join(options.work, "package"),
         "--app-id", "example.zarkel.Zarkel", "--version", version(app), "--hardened"],
        env=env, capture_output=True, text=True)
    print(checked.stderr[-6000:], end="")
    if checked.returncode != 0:
        problems.append("the package test of the app preset's package failed")

    if problems:
        sys.exit("\n".join(problems) + "\n(diffoscope FIRST SECOND shows every difference)")
    print("both builds give the same bits")


def source_date(app):
    """The SOURCE_DATE_EPOCH the build folder's cpack runs take, if any."""
    if not os.path.exists(os.path.join(app, "CPackSourceDate.cmake")):
        return None
    with open(os.path.join(app, "CPackSourceDate.cmake")) as config:
        for line in config:
            if "set(ENV{SOURCE_DATE_EPOCH}" in line:
                return int(line.split('"')[1])
    return None


def version(app):
    """The package's version, as the build folder's CPack configuration holds it."""
    with open(os.path.join(app, "CPackConfig.cmake")) as config:
        for line in config:
            if line.startswith('set(CPACK_PACKAGE_VERSION "'):
                return line.split('"')[1]
    sys.exit("no CPACK_PACKAGE_VERSION in %s" % app)


if __name__ == "__main__":
    main()
