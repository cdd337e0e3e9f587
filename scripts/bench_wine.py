"""The Windows program's rows of the benchmark table: Zarkel.exe under Wine
against plain Win32 yardsticks built with the same compiler and flags
(bench/win32/, the win32-bench preset).

scripts/bench.py calls rows(build_dir, runs). Everything runs in one Wine
session of the build tree's own: a prefix in build/win32-bench/wine-prefix,
one persistent wineserver, a private Xvfb display and no window manager.
Inside it the probe (bench/win32/wine_probe.cpp) starts the programs, waits
for their windows and drives Zarkel.exe's; program and yardstick take turns
(bench_runs.alternate), and each row's ratio is the median of the pairs'
ratios.

    start-up     Zarkel.exe against one_window.exe (one window, one static
                 text), from CreateProcess to the first visible top-level
                 window
    folder open  Enter on a folder's line in the directory list until the
                 list has been rebuilt around it (the probe's call returns),
                 against find_count.exe's own time for counting the same
                 subfolders with FindFirstFileA/FindNextFileA; the cost per
                 entry is over that of opening the parent, which holds one
    batch        a batch of 200, from the release of "Start!" to the "Done!"
                 box, against batch_loop.exe, the same loop with no windows

Run on its own: python3 scripts/bench_wine.py [RUNS] (prints the rows).
"""

import os
import pathlib
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from bench_runs import alternate, log, paired, ratio_text  # noqa: E402

PRESET = "win32-bench"
WINE = "/usr/lib/wine/wine"
WINESERVER = "/usr/lib/wine/wineserver"
FONTS = "/usr/share/wine/fonts"
# Folder sizes of the open rows; ZARKEL_BENCH_WINE_SIZES=1000,10000 picks fewer.
SIZES = (1000, 10000, 100000)
BATCH = 200


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def build(root):
    """Builds Zarkel.exe and the yardsticks (dev.sh bench has done so already)."""
    tree = root / "build" / PRESET
    if not (tree / "CMakeCache.txt").exists():
        subprocess.run(["cmake", "--preset", PRESET], cwd=root, check=True,
                       stdout=sys.stderr)
    subprocess.run(["cmake", "--build", "--preset", PRESET], cwd=root, check=True,
                   stdout=sys.stderr)
    return tree


def make_folders(tree, sizes):
    """build/win32-bench/bench-folders: empty/, batch/ and, for each size,
    nSIZE/big/ holding that many subfolders."""
    base = tree / "bench-folders"
    (base / "empty").mkdir(parents=True, exist_ok=True)
    batch = base / "batch"
    if batch.exists():
        shutil.rmtree(batch)
    batch.mkdir()
    for size in sizes:
        big = base / f"n{size}" / "big"
        marker = base / f"n{size}" / "complete"
        if marker.exists():
            continue
        if big.exists():
            shutil.rmtree(big)
        big.mkdir(parents=True)
        for i in range(size):
            os.mkdir(big / f"d{i:06d}")
        marker.touch()
    return base


class Session:
    """Xvfb, the prefix with its wineserver, and the probe."""

    def __init__(self, root, tree):
        self.root = root
        self.tree = tree
        self.xvfb = None
        self.probe = None
        self.env = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0",
             "1280x1024x24"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as displays:
            display = displays.readline().strip()
        if not display:
            raise SystemExit("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + display,
                        WINEPREFIX=str(self.tree / "wine-prefix"), WINEARCH="win32",
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        WINESERVER=WINESERVER, LC_ALL="C.UTF-8")
        self.env.pop("WAYLAND_DISPLAY", None)
        subprocess.run(["sh", str(self.root / "cmake" / "wine-prefix.sh"), "start", WINE, FONTS],
                       env=self.env, check=True, stdout=sys.stderr, stderr=sys.stderr)
        self.probe = subprocess.Popen(
            [WINE, str(self.tree / "bin" / "wine_probe.exe")], env=self.env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=sys.stderr, text=True,
            bufsize=1)
        return self

    def __exit__(self, *exc):
        if self.probe:
            try:
                self.probe.stdin.close()
                self.probe.wait(timeout=60)
            except Exception:  # noqa: BLE001 - tearing down whatever is left
                self.probe.kill()
        if self.env:
            subprocess.run([WINESERVER, "-k"], env=self.env, check=False)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()

    def ask(self, *words):
        line = " ".join(str(w) for w in words)
        self.probe.stdin.write(line + "\n")
        self.probe.stdin.flush()
        answer = self.probe.stdout.readline().strip()
        if not answer.startswith("ok"):
            raise SystemExit(f"wine_probe: {line}: {answer or 'no answer'}")
        return answer.split()[1:]

    def exe(self, name):
        return windows_path(self.tree / "bin" / name)


def ms(value):
    return f"{value:,.0f} ms" if value >= 100 else f"{value:,.1f} ms"


def startup_rows(session, folders, runs):
    empty = windows_path(folders / "empty")

    def run(name):
        def once():
            (mapped,) = session.ask("startup", session.exe(name), empty)
            return float(mapped)
        return once

    # The time to the end of the process is not a row: without a window
    # manager Wine's X11 driver waits 2 s for every window a program hides to
    # be withdrawn, in both programs alike. The probe ends each program once
    # its window shows, so a start-up takes little time and the row takes
    # three times as many pairs as the others: Zarkel's start-up does more
    # work than the yardstick's and feels a shared machine's load more.
    zarkel, bare = alternate(run("Zarkel.exe"), run("one_window.exe"), 3 * runs)
    a, b, ratio = paired(zarkel, bare)
    return [("Wine: start-up to the main window shown", ms(a),
             f"one window with one static text {ms(b)}", ratio)]


def open_rows(session, folders, runs, sizes):
    rows = []
    for size in sizes:
        holder = folders / f"n{size}"
        session.ask("launch", session.exe("Zarkel.exe"), windows_path(holder))
        try:
            # Going back up opens a folder that holds one subfolder: what an
            # open costs whatever the folder holds.
            def zarkel_open():
                elapsed, lines = session.ask("open", "last")
                back, _ = session.ask("open", "up")
                if int(lines) < size:
                    raise SystemExit(f"the list shows {lines} lines for {size} subfolders")
                return {"open": float(elapsed), "entries": float(elapsed) - float(back)}

            def count():
                counted, micros = session.ask("run", windows_path(holder), session.exe(
                    "find_count.exe"), windows_path(holder / "big"))
                if int(counted) != size:
                    raise SystemExit(f"find_count counted {counted} of {size}")
                return float(micros) / 1000.0

            a_list, b_list = alternate(zarkel_open, count, runs)
        finally:
            session.ask("quit")
        a, b, ratio = paired([x["open"] for x in a_list], b_list)
        entries = statistics.median(x["entries"] for x in a_list)
        rows.append((f"Wine: folder open, {size:,} subfolders",
                     f"{ms(a)} ({entries * 1000 / size:.1f} µs/entry over a near-empty one)",
                     f"FindFirstFileA count {ms(b)} ({b * 1000 / size:.1f} µs/entry)", ratio))
    return rows


def batch_rows(session, folders, runs):
    batch = windows_path(folders / "batch")
    session.ask("launch", session.exe("Zarkel.exe"), batch)
    try:
        def zarkel_batch():
            (elapsed,) = session.ask("batch", "Dir", 1, BATCH)
            session.ask("rmdirs", batch, "Dir", 1, BATCH)
            return float(elapsed)

        def loop():
            (elapsed,) = session.ask("run", batch, session.exe("batch_loop.exe"), "Loop", 1,
                                     BATCH)
            session.ask("rmdirs", batch, "Loop", 1, BATCH)
            return float(elapsed)

        a_list, b_list = alternate(zarkel_batch, loop, runs)
    finally:
        session.ask("quit")
    a, b, ratio = paired(a_list, b_list)
    return [(f"Wine: batch of {BATCH}, release of \"Start!\" to the \"Done!\" box", ms(a),
             f"the loop with no windows {ms(b)}", ratio)]


def rows(build_dir, runs):
    root = pathlib.Path(__file__).resolve().parents[1]
    if not (os.access(WINE, os.X_OK) and shutil.which("Xvfb")):
        log("bench_wine: no 32-bit Wine or no Xvfb; the Wine rows are left out")
        return []
    runs = max(11, int(runs))
    sizes = SIZES
    if os.environ.get("ZARKEL_BENCH_WINE_SIZES"):
        sizes = tuple(int(s) for s in os.environ["ZARKEL_BENCH_WINE_SIZES"].split(","))
    tree = build(root)
    folders = make_folders(tree, sizes)
    result = []
    with Session(root, tree) as session:
        log("bench_wine: start-up")
        result += startup_rows(session, folders, runs)
        log("bench_wine: folder open")
        result += open_rows(session, folders, runs, sizes)
        log("bench_wine: batch")
        result += batch_rows(session, folders, runs)
    return result


if __name__ == "__main__":
    for row in rows(None, int(sys.argv[1]) if len(sys.argv) > 1 else 11):
        print(f"| {row[0]} | {row[1]} | {row[2]} | {ratio_text(row[3])} |")
