#!/usr/bin/python3
"""Builds the program twice from the same sources and checks that the two
builds give the same bits: the Debian package (dpkg-buildpackage -us -uc -b,
its debug symbols' package too) and the Zarkel.exe of the win32-app preset
with its zip for Windows users (scripts/win32_zip.py), each compared byte
for byte.

The sources (the files git knows of, committed or not, and new files it does
not ignore) are copied into two folders of different paths and lengths, the
second copy's files with other modification times, and each copy is built
and packaged on its own, one after the other, so that the two builds also
run at different times; and as two builders' machines differ: the first
with umask 022, the C locale and UTC, the second with umask 002 (a Debian
user's, whose group is their own), Japanese and a time zone 14 hours ahead.
The builds get no SOURCE_DATE_EPOCH from the environment: dpkg-buildpackage
takes the date of the change log's newest entry.

On top, the things that make the bits trustworthy are checked on the first
build: every entry of the .deb carries that date and root as its owner, the
package test tests/e2e/check_package.py passes on it (lintian, hardening,
the files' modes), and Zarkel.exe has no link time in its header and keeps
address space randomisation and data execution prevention.

When the bits differ, the test names the files inside that differ; for the
whole story compare the two with diffoscope (Debian's package diffoscope):

    diffoscope build/reproducible/one/zarkel_*.deb \\
        build/reproducible/second-build/zarkel_*.deb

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
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
import check_package  # noqa: E402  (the package test: its build and copy of the sources)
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


# How the two builders differ: umask, locale, time zone (a POSIX zone, which
# needs no time zone data).
BUILDERS = (
    {"umask": 0o022, "env": {"LC_ALL": "C.UTF-8", "TZ": "UTC0"}},
    {"umask": 0o002, "env": {"LANG": "ja_JP.UTF-8", "LC_ALL": None, "TZ": "ZKT-14"}},
)


def builder_env(base, builder):
    env = dict(base)
    for name, value in builder["env"].items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def build(sources, env, umask, log):
    started = time.monotonic()
    deb, objects = check_package.build_deb(sources, env, umask)
    log.append("%-45s %6.1f s" % ("dpkg-buildpackage -us -uc -b", time.monotonic() - started))
    old_umask = os.umask(umask)
    try:
        for preset in ("win32-app",):
            run(["cmake", "--preset", preset], sources, env, log)
            run(["cmake", "--build", "--preset", preset], sources, env, log)
        # The download for Windows users, as scripts/dev.sh package makes it.
        windows = os.path.join(sources, "build", "win32-app")
        zip_path = run([sys.executable, os.path.join(sources, "scripts", "win32_zip.py"), windows],
                       sources, env, log).strip().splitlines()[-1]
    finally:
        os.umask(old_umask)
    return {
        "deb": deb,
        "dbgsym": deb.replace("/zarkel_", "/zarkel-dbgsym_"),
        "objects": objects,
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
    locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if "ja_JP.utf8" not in locales:
        sys.exit("the locale ja_JP.UTF-8 is missing (scripts/dev.sh test makes it)")

    # Two folders whose paths differ in every way: depth, names, length.
    copies = [os.path.join(options.work, "one", "zarkel"),
              os.path.join(options.work, "second-build", "zarkel-sources")]
    results = []
    log = []
    for number, sources in enumerate(copies):
        started = time.monotonic()
        shutil.rmtree(os.path.dirname(sources), ignore_errors=True)
        check_package.copy_sources(TOP, sources, -ONE_HOUR * number)
        results.append(build(sources, builder_env(env, BUILDERS[number]), BUILDERS[number]["umask"], log))
        log.append("build %d in %s: %.1f s" % (number + 1, sources, time.monotonic() - started))
    print("\n".join(log))

    problems = []
    for kind in ("deb", "dbgsym", "exe", "zip"):
        first, second = results[0][kind], results[1][kind]
        if read(first) == read(second):
            print("same bits: %s (%d bytes)" % (os.path.basename(first), len(read(first))))
            continue
        problems.append("%s and %s differ" % (first, second))
        if kind in ("deb", "dbgsym"):
            problems.extend("  " + line for line in explain_deb(first, second))
    changed = int(subprocess.run(
        ["dpkg-parsechangelog", "-l", os.path.join(TOP, "debian", "changelog"), "-S",
         "Timestamp"], capture_output=True, text=True, check=True).stdout)
    problems.extend(check_deb_metadata(results[0]["deb"], changed))
    problems.extend(check_exe_header(results[0]["exe"]))

    # The package test on the first build's package: lintian, hardening,
    # the files and their modes.
    version = subprocess.run(["dpkg-deb", "-f", results[0]["deb"], "Version"],
                             capture_output=True, text=True, check=True).stdout.strip()
    checked = subprocess.run(
        [sys.executable, os.path.join(TOP, "tests", "e2e", "check_package.py"),
         "--deb", results[0]["deb"], "--build", results[0]["objects"],
         "--work", os.path.join(options.work, "package"),
         "--app-id", "example.zarkel.Zarkel", "--version", version],
        env=env, capture_output=True, text=True)
    print(checked.stderr[-6000:], end="")
    if checked.returncode != 0:
        problems.append("the package test of the package failed")

    if problems:
        sys.exit("\n".join(problems) + "\n(diffoscope FIRST SECOND shows every difference)")
    print("both builds give the same bits")


if __name__ == "__main__":
    main()
