#!/usr/bin/python3
"""Checks that the packages `scripts/dev.sh run` installs are enough to
configure and build the app preset, the build `run` and `install` make.

It configures and builds the app preset afresh in a folder of its own under
strace, which records every file of the machine that configuring and
building opened or ran (CMake's modules and Qt's CMake files, the programs
CMake ran, the compiler, its headers and libraries, Qt's code generators).
Each is looked up with `dpkg -S`; every package found must be one of the run
list's, one they depend on, or one of those a minimal Debian system has
(Essential: yes, and apt). On a machine that has more installed (as the
test command's), a package the run list lacks is found all the same, since
the file it gave is owned by it. Programs and libraries that CMake only
looked for and did not use are not counted: a configure that finds less
builds the same.

    python3 scripts/check_run_packages.py [--work FOLDER]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(argv, cwd=TOP):
    result = subprocess.run(argv, cwd=cwd, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("%s failed (%d):\n%s%s" % (" ".join(argv), result.returncode,
                                           result.stdout[-4000:], result.stderr[-4000:]))
    return result.stdout


def traced(argv, log):
    """Runs argv under strace, which writes each file opened or program
    started, successfully, to log."""
    run(["strace", "-f", "-qq", "-z", "-e", "trace=execve,open,openat", "-e", "signal=none",
         "-o", log] + argv)


def used_files(logs, build):
    """Absolute paths of the machine's own files (not of the sources, the
    build folder or the system's run-time state) that the traced commands
    opened or ran."""
    skipped = (os.path.realpath(TOP) + os.sep, os.path.realpath(build) + os.sep,
               "/proc/", "/sys/", "/dev/", "/tmp/", "/run/", "/var/", "/etc/",
               os.path.expanduser("~") + os.sep)
    files = set()
    for log in logs:
        with open(log, encoding="utf-8", errors="replace") as stream:
            for line in stream:
                match = re.search(r'(?:execve|open|openat)\((?:AT_FDCWD, )?"(/[^"]*)"', line)
                if not match:
                    continue
                path = match.group(1)
                if path.startswith(skipped) or os.path.realpath(path).startswith(skipped):
                    continue
                if os.path.isfile(path):
                    files.add(path)
    return sorted(files)


def owners(files):
    """The package of each file, and the files no package holds."""
    # Debian's merged /usr: the package may list /lib/... for /usr/lib/...
    # or the reverse; a link's target is the file itself.
    candidates = {}
    for path in files:
        names = [path, os.path.realpath(path)]
        for name in list(names):
            names.append(name[4:] if name.startswith("/usr/") else "/usr" + name)
        candidates[path] = names
    asked = sorted({name for names in candidates.values() for name in names})
    listed = subprocess.run(["dpkg", "-S"] + asked, capture_output=True, text=True).stdout
    holders = {}
    for line in listed.splitlines():
        if line.startswith("diversion by ") or ": " not in line:
            continue
        packages, name = line.split(": ", 1)
        holders[name] = [package.strip().split(":")[0] for package in packages.split(",")]
    owned = {}
    unowned = []
    for path in files:
        found = next((holders[name] for name in candidates[path] if name in holders), None)
        if found:
            for package in found:
                owned.setdefault(package, path)
        else:
            unowned.append(path)
    return owned, unowned


def run_closure(packages):
    """The packages given, what they depend on, and a minimal system's."""
    essential = run(["dpkg-query", "-W", "-f", "${Package} ${Essential}\\n"]).splitlines()
    base = [line.split()[0] for line in essential if line.endswith(" yes")] + ["apt"]
    listed = run(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests",
                  "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances"]
                 + packages + base)
    closure = set()
    for line in listed.splitlines():
        if line and not line[0].isspace():
            closure.add(line.strip("<>").split(":")[0])
        elif ":" in line:
            closure.add(line.split(":", 1)[1].strip().strip("<>").split(":")[0])
    return closure


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--work", default=os.path.join(TOP, "build", "run-packages"))
    options = parser.parse_args()

    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    build = os.path.join(options.work, "app")
    logs = [os.path.join(options.work, "configure.strace"), os.path.join(options.work, "build.strace")]
    traced(["cmake", "--preset", "app", "-B", build], logs[0])
    traced(["cmake", "--build", build, "--target", "zarkel"], logs[1])

    packages = run([os.path.join(TOP, "scripts", "dev.sh"), "packages", "run"]).split()
    files = used_files(logs, build)
    owned, unowned = owners(files)
    closure = run_closure(packages)
    # The linker loads every plugin it finds in its plugin folder (LLVM's
    # gold plugin, where clang is installed), and what it links to: there
    # because something else put it there, not needed.
    plugins = {package for package, path in owned.items() if "/bfd-plugins/" in path}
    closure |= run_closure(sorted(plugins))
    missing = {package: path for package, path in owned.items() if package not in closure}

    print("the app build used %d files of %d packages; the run list is %d packages, %d with "
          "what they depend on" % (len(files), len(owned), len(packages), len(closure)))
    problems = ["%s (for %s) is not in the run list nor what it depends on" % (package, path)
                for package, path in sorted(missing.items())]
    # Files no package holds are made on the machine (the locale archive,
    # caches): named for whoever reads the log, not a fault.
    for path in unowned:
        print("belongs to no package: %s" % path)
    if problems:
        sys.exit("scripts/dev.sh run would not build on a fresh machine:\n  " + "\n  ".join(problems))
    print("the run list holds everything the app build needs")


if __name__ == "__main__":
    main()
