#!/usr/bin/env python3
"""Runs every benchmark of Zarkel in turns with its yardstick and prints one
table of ratios.

    scripts/bench.py [BUILD_DIR]        (default build/release; scripts/dev.sh
                                         bench builds it first)

Every row is measured in turns: the program's run and the yardstick's run
make a pair, the order flipping from pair to pair (A B, B A, A B, ...), so
that both meet the same load of a shared machine; the row shows the median
of each side and the median of the pairs' ratios, over ZARKEL_BENCH_RUNS
pairs (default and least 11) after warm-up pairs. The Google Benchmark
programs take their turns inside one process (ZARKEL_BENCH_ROUNDS, see
bench/Rounds.h: one run of every benchmark to a round); whole processes
(the start-ups; `ls` inside bench_dirlist) are timed from spawn to a
blocking wait (scripts/bench_runs.py).

Rows:
  - a batch of 1,000 through the real windows, click to "Done!", on disk and
    on tmpfs, against the same loop with no windows (bench_batch); the
    pacing's floor is 1000 + 8 * 1000 ms;
  - the existence test and the creation of one directory, against raw stat
    and mkdir calls (bench_create);
  - the directory list's rows of bench_dirlist, where that program is built
    (ZARKEL_BENCH_ENTRIES, default 1000,100000,1000000, the sizes);
  - start-up to the first paint and peak resident memory, whole process, on
    Xvfb without a window manager and on the offscreen platform, against a
    bare Qt 6 Widgets program with one label (bare_label). The probe
    first_paint_probe, preloaded into both, notes the first paint. Two
    methods: the probe's time of the first paint (the process ends there),
    and the whole process from start to exit when the probe ends the event
    loop at the first paint; memory as the peak resident set at the first
    paint and at exit; each with the machine's fonts and with a lean set,
    DejaVu and Liberation only (FONTCONFIG_FILE; see font_sets);
  - the Windows build under Wine, when scripts/bench_wine.py is there: its
    function rows(build_dir, runs) returns rows of the same shape, (what,
    Zarkel's figure, the yardstick and its figure, ratio or None), measured
    in the same turns (scripts/bench_runs.py); it prints nothing on stdout.

Each ratio is printed with its range, the least and the greatest of its
pairs' ratios; the line above the table names the machine, the core the run
was pinned to (taskset -c 14 python3 scripts/bench.py) and its font count.
"""

import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
from datetime import datetime, timezone
from pathlib import Path

from bench_runs import Ratio, alternate, log, paired, ratio_text, time_process

RUNS = max(11, int(os.environ.get("ZARKEL_BENCH_RUNS", "11")))
# Start-ups are short: more pairs of them.
STARTUP_RUNS = max(RUNS, int(os.environ.get("ZARKEL_BENCH_STARTUP_RUNS", "31")))
STARTUP_WARMUP = 3
# Google Benchmark's least time per benchmark and round, in seconds.
MIN_TIME = os.environ.get("ZARKEL_BENCH_MIN_TIME", "0.2")

# Pairs of bench_dirlist rows, for each place and size it reports
# (<benchmark>/<place>/<entries>): what, Zarkel's benchmark, the yardstick's
# benchmark and its description. A pair whose names the program does not
# report is left out; rows of no pair are listed alone.
DIRLIST_PAIRS = [
    ("list open", "BM_DirectoryListBoxOpen", "BM_LsUnsortedProcess", "`ls -f`, whole process"),
    ("list open", "BM_DirectoryListBoxOpen", "BM_LsSortedProcess", "sorted `ls`, whole process"),
    ("list `Update`", "BM_DirectoryListBoxUpdate", "BM_LsUnsortedProcess",
     "`ls -f`, whole process"),
    ("list open", "BM_DirectoryListBoxOpen", "BM_ListSubdirectories", "reading the names alone"),
    ("list open", "BM_DirectoryListBoxOpen", "BM_ReadAndPaintLines",
     "reading the names and painting the lines in sight, their text alone"),
    ("list, first open", "BM_DirectoryListBoxFirstOpen", "BM_LsUnsortedProcess",
     "`ls -f`, whole process"),
    ("list, first open", "BM_DirectoryListBoxFirstOpen", "BM_ListSubdirectories",
     "reading the names alone"),
]


def fs_type(path):
    for command in (["findmnt", "-n", "-o", "FSTYPE", "-T", str(path)],
                    ["stat", "-f", "-c", "%T", str(path)]):
        try:
            # The first line: a mount point mounted over may be listed twice.
            found = subprocess.run(command, capture_output=True, text=True,
                                   check=True).stdout.strip().split("\n")[0]
            if found:
                return found
        except (OSError, subprocess.CalledProcessError):
            pass
    return "?"


def machine():
    model = platform.processor() or "?"
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    memory = "?"
    try:
        for line in Path("/proc/meminfo").read_text().splitlines():
            if line.startswith("MemTotal"):
                memory = f"{int(line.split()[1]) / 1024 / 1024:.0f} GB"
    except OSError:
        pass
    qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libqt6widgets6"],
                        capture_output=True, text=True).stdout.strip() or "?"
    return model, os.cpu_count(), memory, platform.release(), qt


def pinned_cores():
    """The cores this process may run on, as taskset gave them ("14", "0-14")."""
    cores = sorted(os.sched_getaffinity(0))
    if len(cores) == os.cpu_count():
        return None
    return ",".join(str(c) for c in cores)


def font_faces(env):
    """How many font faces fontconfig offers under env, as fc-list counts them."""
    try:
        listed = subprocess.run(["fc-list"], env=env, capture_output=True, text=True,
                                check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return len([line for line in listed.splitlines() if line.strip()])


# The fonts a fresh desktop may have: DejaVu and Liberation alone (Debian's
# fonts-dejavu-core and fonts-liberation). The start-ups are measured with the
# machine's own fonts and with these, since building fontconfig's database of
# a machine with thousands of faces costs both programs alike and hides what
# Zarkel itself costs.
LEAN_FONT_DIRS = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation"]


def font_sets(env, work):
    """(name, environment) of each font set to start the programs with."""
    sets = [(f"the machine's fonts ({font_faces(env) or '?'} faces)", env)]
    dirs = [d for d in LEAN_FONT_DIRS if Path(d).is_dir()]
    if len(dirs) == len(LEAN_FONT_DIRS):
        config = work / "lean-fonts.conf"
        config.write_text(
            '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
            "<fontconfig>\n"
            + "".join(f"  <dir>{d}</dir>\n" for d in dirs)
            + f"  <cachedir>{work / 'lean-fonts-cache'}</cachedir>\n"
            '  <include ignore_missing="yes">/etc/fonts/conf.d</include>\n'
            "</fontconfig>\n")
        lean = dict(env, FONTCONFIG_FILE=str(config))
        sets.append((f"lean fonts, DejaVu and Liberation ({font_faces(lean) or '?'} faces)",
                     lean))
    else:
        log("no DejaVu or no Liberation fonts; the start-ups run with the machine's fonts only")
    return sets


def run_google_benchmark(program, args, env, rounds=RUNS):
    """Runs the program's benchmarks in turns, rounds of one run of each;
    returns each benchmark's records by name, one a round, in round order."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [str(program), f"--benchmark_out={out.name}", "--benchmark_out_format=json",
                   *args]
        log("running", " ".join(command), f"({rounds} rounds)")
        subprocess.run(command, env=dict(env, ZARKEL_BENCH_ROUNDS=str(rounds)), check=True,
                       stdout=subprocess.DEVNULL)
        records = json.load(open(out.name))["benchmarks"]
    by_name = {}
    for record in records:
        if record.get("error_occurred"):
            raise SystemExit(f"{program.name}: {record['name']}: {record.get('error_message')}")
        if record.get("run_type") == "aggregate":
            continue
        # Without the suffixes Google Benchmark adds for its options, and the round.
        parts = [part for part in record.get("run_name", record["name"]).split("/")
                 if part not in ("real_time", "manual_time")
                 and not part.startswith("iterations:")]
        round_index = next((int(p[6:]) for p in parts if p.startswith("round:")), 0)
        name = "/".join(p for p in parts if not p.startswith("round:"))
        by_name.setdefault(name, {})[round_index] = record
    return {name: [rounds_of[r] for r in sorted(rounds_of)] for name, rounds_of in by_name.items()}


def to_ms(record):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[record.get("time_unit", "ns")]
    return record["real_time"] * scale


def pair_of(records_a, records_b, value=to_ms):
    """Medians of the two benchmarks and of their ratio round by round."""
    return paired([value(r) for r in records_a], [value(r) for r in records_b])


def dirlist_rows(records):
    rows = []
    used = set()
    groups = sorted({tuple(name.split("/")[1:3]) for name in records if name.count("/") >= 2},
                    key=lambda g: (g[0], int(g[1]) if g[1].isdigit() else 0))
    for place, entries in groups:
        suffix = f"/{place}/{entries}"
        count = int(entries) if entries.isdigit() else 0
        size = f"{count:,} subdirectories, {place}"
        for what, ours, theirs, yardstick in DIRLIST_PAIRS:
            a, b = records.get(ours + suffix), records.get(theirs + suffix)
            if a and b:
                ms_a, ms_b, ratio = pair_of(a, b)
                per_entry = f" ({ms_a * 1000 / count:.2f} µs/entry)" if count else ""
                rows.append((f"{what}, {size}", f"{ms_a:,.0f} ms{per_entry}",
                             f"{yardstick} {ms_b:,.0f} ms", ratio))
                used.update((ours + suffix, theirs + suffix))
        peak = records.get("BM_DirListPeakRss" + suffix)
        if peak and "update_peak_MB" in peak[0]:
            update = statistics.median(r["update_peak_MB"] for r in peak)
            opened = statistics.median(r["open_peak_MB"] for r in peak)
            ratio = Ratio([r["update_per_open"] for r in peak])
            rows.append((f"list `Update` peak RSS, {size}", f"{update:.0f} MB",
                         f"one open {opened:.0f} MB", ratio))
            used.add("BM_DirListPeakRss" + suffix)
    for name, runs in records.items():
        if name not in used:
            ms = statistics.median(to_ms(r) for r in runs)
            rows.append((f"bench_dirlist {name}", f"{ms:,.1f} ms", "", None))
    return rows


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        raise SystemExit("Xvfb did not start")
    return server, ":" + number.decode().strip()


def start_session_bus():
    """A private session bus, as a desktop has one: without it each Qt
    program would start a bus of its own through dbus-launch."""
    if not shutil.which("dbus-daemon"):
        return None, None
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        return None, None
    return bus, address


def startup_once(program, probe, env, cwd, mode, out):
    env = dict(env, LD_PRELOAD=str(probe), ZARKEL_PROBE_OUT=str(out), ZARKEL_PROBE_MODE=mode)
    if out.exists():
        out.unlink()
    run = time_process([program], env=env, cwd=cwd, check=False)
    values = dict(line.split() for line in out.read_text().splitlines()) if out.exists() else {}
    if "first_paint_ns" not in values:
        raise SystemExit(f"{program.name} ended without painting (exit {run['status']})")
    return {
        "paint_ms": (int(values["first_paint_ns"]) - run["started_ns"]) / 1e6,
        "hwm_mb": int(values["hwm_kb"]) / 1024,
        "exit_ms": run["wall_ms"],
        "maxrss_mb": run["maxrss_mb"],
    }


def startup(bin_dir, probe, base_env, work, display):
    """Per platform, the paired samples of each method: the probe's ("exit":
    paint time, peak resident set at the paint) and the whole process's
    ("quit": start to exit, peak resident set of the process)."""
    programs = {"zarkel": bin_dir / "zarkel", "bare": bin_dir / "bare_label"}
    platforms = [("offscreen", {"QT_QPA_PLATFORM": "offscreen"})]
    if display:
        platforms.insert(0, ("Xvfb", {"QT_QPA_PLATFORM": "xcb", "DISPLAY": display}))
    results = {}
    for name, extra in platforms:
        env = dict(base_env, **extra)
        results[name] = {}
        for mode in ("exit", "quit"):
            log(f"start-up on {name}, probe mode {mode}: {STARTUP_RUNS} pairs in turns")

            def one(key, mode=mode, env=env):
                cwd = work / f"cwd-{key}"
                cwd.mkdir(exist_ok=True)
                return startup_once(programs[key], probe, env, cwd, mode, work / "probe.txt")

            results[name][mode] = alternate(lambda: one("zarkel"), lambda: one("bare"),
                                            STARTUP_RUNS, warmup=STARTUP_WARMUP)
    return results


def wine_rows(build):
    """The Windows build's rows under Wine, from scripts/bench_wine.py."""
    try:
        import bench_wine
    except ModuleNotFoundError as error:
        if error.name != "bench_wine":
            raise
        log("scripts/bench_wine.py is not there; the Wine rows are left out")
        return []
    return bench_wine.rows(build, RUNS)


def main():
    root = Path(__file__).resolve().parent.parent
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "build" / "release"
    build = build.resolve()
    bin_dir = build / "bin"
    probe = build / "lib" / "libfirst_paint_probe.so"

    work = Path(tempfile.mkdtemp(prefix="zarkel-bench-", dir=build))
    tmpfs_root = None
    if fs_type("/dev/shm") == "tmpfs":
        tmpfs_root = Path(tempfile.mkdtemp(prefix="zarkel-bench-", dir="/dev/shm"))
    runtime = Path(tempfile.mkdtemp(prefix="zarkel-bench-runtime-"))
    env = {k: v for k, v in os.environ.items()
           if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "LD_PRELOAD")}
    env.update(ZARKEL_BENCH_DISK=str(work), ZARKEL_BENCH_TMPFS=str(tmpfs_root or work),
               XDG_RUNTIME_DIR=str(runtime), LC_ALL="C.UTF-8")
    xvfb, display = (None, None)
    bus = None
    rows = []
    try:
        bus, address = start_session_bus()
        if address:
            env["DBUS_SESSION_BUS_ADDRESS"] = address
        if shutil.which("Xvfb"):
            xvfb, display = start_xvfb()

        disk_name = f"disk ({fs_type(work)})"
        places = [("0", disk_name)] + ([("1", "tmpfs")] if tmpfs_root else [])

        batch = run_google_benchmark(bin_dir / "bench_batch", [],
                                     dict(env, QT_QPA_PLATFORM="offscreen"))
        for arg, where in places:
            ours, loop, ratio = pair_of(batch[f"BM_BatchOf1000/{arg}"],
                                        batch[f"BM_WindowlessLoop/{arg}"])
            rows.append((f'batch of 1,000, click to "Done!", {where}', f"{ours:,.0f} ms",
                         f"the same loop with no windows {loop:,.0f} ms "
                         f"(floor 1000 + 8·n = 9,000 ms)", ratio))

        create = run_google_benchmark(bin_dir / "bench_create",
                                      [f"--benchmark_min_time={MIN_TIME}"], env)
        for arg, where in places:
            # Per round of 1,000 directories in ms: the same number in µs per directory.
            ours, raw, ratio = pair_of(create[f"BM_ExistsAndCreateDirUnder/{arg}"],
                                       create[f"BM_RawStatAndMkdir/{arg}"])
            rows.append((f"existence test + creation per directory, {where}", f"{ours:.1f} µs",
                         f"raw `stat`+`mkdir` {raw:.1f} µs", ratio))

        dirlist = bin_dir / "bench_dirlist"
        if dirlist.exists():
            rows += dirlist_rows(run_google_benchmark(
                dirlist, [f"--benchmark_min_time={MIN_TIME}"],
                dict(env, QT_QPA_PLATFORM="offscreen")))
        else:
            log("bench_dirlist is not built; its rows are left out")

        for fonts, fonts_env in font_sets(env, work):
            results = startup(bin_dir, probe, fonts_env, work, display)
            for platform_name, r in results.items():
                where = f"{platform_name}, {fonts}"
                first, whole = r["exit"], r["quit"]
                z, b, ratio = paired(*first, key="paint_ms")
                rows.append((f"start-up to first paint, {where} (probe)", f"{z:.0f} ms",
                             f"bare window with one label {b:.0f} ms", ratio))
                z, b, ratio = paired(*whole, key="exit_ms")
                rows.append((f"start-up, whole process to exit at first paint, {where}",
                             f"{z:.0f} ms", f"bare {b:.0f} ms", ratio))
                z, b, ratio = paired(*first, key="hwm_mb")
                rows.append((f"peak RSS at first paint, {where}", f"{z:.1f} MB",
                             f"bare {b:.1f} MB", ratio))
                z, b, ratio = paired(*whole, key="maxrss_mb")
                rows.append((f"peak RSS of the whole process, {where}", f"{z:.1f} MB",
                             f"bare {b:.1f} MB", ratio))
    finally:
        for server in (xvfb, bus):
            if server:
                server.terminate()
                server.wait()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)
        if tmpfs_root:
            shutil.rmtree(tmpfs_root, ignore_errors=True)

    # After the Linux rows, with the Xvfb and the bus ended.
    rows += wine_rows(build)

    model, cores, memory, kernel, qt = machine()
    pinned = pinned_cores()
    where = f"pinned to core {pinned}" if pinned else "on no core of its own"
    date = datetime.now(timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    print(f"One machine's figures: measured {date} on {model}, {cores} cores ({where}), "
          f"{memory}, Linux {kernel}, Qt {qt}, {font_faces(env) or '?'} font faces; release "
          f"build; each row in turns with its yardstick, {RUNS} pairs ({STARTUP_RUNS} for the "
          f"start-ups), medians, and the median of the pairs' ratios with their range "
          f"(least-greatest). Another machine gives other figures.")
    print()
    print("| what | Zarkel | yardstick | ratio (range) |")
    print("|---|---|---|---|")
    for what, ours, theirs, ratio in rows:
        print(f"| {what} | {ours} | {theirs} | {ratio_text(ratio)} |")


if __name__ == "__main__":
    main()
