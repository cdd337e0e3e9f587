#!/usr/bin/env python3
"""Runs every benchmark of Zarkel side by side and prints one table of ratios.

    scripts/bench.py [BUILD_DIR]        (default build/release; scripts/dev.sh
                                         bench builds it first)

Rows, each a median over several runs made in this one run:
  - a batch of 1,000 through the real windows, click to "Done!", on disk and
    on tmpfs, against the pacing's floor of 1000 + 8 * 1000 ms (bench_batch);
  - the existence test and the creation of one directory, against raw stat
    and mkdir calls (bench_create);
  - the directory list's rows of bench_dirlist, where that program is built;
  - start-up to the first paint and peak resident memory, whole process, on
    Xvfb without a window manager and on the offscreen platform, against a
    bare Qt 6 Widgets program with one label (bare_label). The probe
    first_paint_probe, preloaded into both, notes the first paint. Two
    methods: the probe's time of the first paint (the process ends there),
    and the whole process from start to exit when the probe ends the event
    loop at the first paint; memory as the peak resident set at the first
    paint and at exit.
"""

import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime, timezone
from pathlib import Path

STARTUP_RUNS = int(os.environ.get("ZARKEL_BENCH_STARTUP_RUNS", "21"))
STARTUP_WARMUP = 3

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
    ("list, first open", "BM_DirectoryListBoxFirstOpen", "BM_LsUnsortedProcess",
     "`ls -f`, whole process"),
]


def log(*args):
    print(*args, file=sys.stderr, flush=True)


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


def run_google_benchmark(program, args, env):
    """The benchmarks' JSON records, medians where repeated, by name."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [str(program), f"--benchmark_out={out.name}", "--benchmark_out_format=json",
                   *args]
        log("running", " ".join(command))
        subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL)
        records = json.load(open(out.name))["benchmarks"]
    by_name = {}
    for record in records:
        if record.get("error_occurred"):
            raise SystemExit(f"{program.name}: {record['name']}: {record.get('error_message')}")
        # Without the suffixes Google Benchmark adds for its options.
        name = "/".join(part for part in record.get("run_name", record["name"]).split("/")
                        if part not in ("real_time", "manual_time")
                        and not part.startswith("iterations:"))
        if record.get("run_type") == "aggregate":
            if record.get("aggregate_name") == "median":
                by_name[name] = record
        else:
            by_name.setdefault(name, record)
    return by_name


def to_ms(record):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[record.get("time_unit", "ns")]
    return record["real_time"] * scale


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
                ms_a, ms_b = to_ms(a), to_ms(b)
                per_entry = f" ({ms_a * 1000 / count:.2f} µs/entry)" if count else ""
                rows.append((f"{what}, {size}", f"{ms_a:,.0f} ms{per_entry}",
                             f"{yardstick} {ms_b:,.0f} ms", ms_a / ms_b))
                used.update((ours + suffix, theirs + suffix))
        peak = records.get("BM_DirListPeakRss" + suffix)
        if peak and "update_peak_MB" in peak:
            rows.append((f"list `Update` peak RSS, {size}", f"{peak['update_peak_MB']:.0f} MB",
                         f"one open {peak['open_peak_MB']:.0f} MB", peak["update_per_open"]))
            used.add("BM_DirListPeakRss" + suffix)
    for name, record in records.items():
        if name not in used:
            rows.append((f"bench_dirlist {name}", f"{to_ms(record):,.1f} ms", "", None))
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
    started = time.monotonic_ns()
    child = subprocess.Popen([str(program)], env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        _, status, usage = os.wait4(child.pid, 0)
    except BaseException:
        child.kill()
        raise
    ended = time.monotonic_ns()
    child.returncode = os.waitstatus_to_exitcode(status)
    values = dict(line.split() for line in out.read_text().splitlines()) if out.exists() else {}
    if "first_paint_ns" not in values:
        raise SystemExit(f"{program.name} ended without painting (exit {child.returncode})")
    return {
        "paint_ms": (int(values["first_paint_ns"]) - started) / 1e6,
        "hwm_mb": int(values["hwm_kb"]) / 1024,
        "exit_ms": (ended - started) / 1e6,
        "maxrss_mb": usage.ru_maxrss / 1024,
    }


def startup(bin_dir, probe, base_env, work, display):
    """Medians per platform and program of the two methods."""
    programs = {"zarkel": bin_dir / "zarkel", "bare": bin_dir / "bare_label"}
    platforms = [("offscreen", {"QT_QPA_PLATFORM": "offscreen"})]
    if display:
        platforms.insert(0, ("Xvfb", {"QT_QPA_PLATFORM": "xcb", "DISPLAY": display}))
    results = {}
    for name, extra in platforms:
        env = dict(base_env, **extra)
        samples = {key: {"paint_ms": [], "hwm_mb": [], "exit_ms": [], "maxrss_mb": []}
                   for key in programs}
        log(f"start-up on {name}: {STARTUP_RUNS} runs of each program and method")
        for run in range(STARTUP_WARMUP + STARTUP_RUNS):
            # Alternate the order so that neither program always runs second.
            order = list(programs.items()) if run % 2 == 0 else list(programs.items())[::-1]
            for key, program in order:
                cwd = work / f"cwd-{key}"
                cwd.mkdir(exist_ok=True)
                first = startup_once(program, probe, env, cwd, "exit", work / "probe.txt")
                whole = startup_once(program, probe, env, cwd, "quit", work / "probe.txt")
                if run >= STARTUP_WARMUP:
                    samples[key]["paint_ms"].append(first["paint_ms"])
                    samples[key]["hwm_mb"].append(first["hwm_mb"])
                    samples[key]["exit_ms"].append(whole["exit_ms"])
                    samples[key]["maxrss_mb"].append(whole["maxrss_mb"])
        results[name] = {key: {m: statistics.median(v) for m, v in s.items()}
                         for key, s in samples.items()}
    return results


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

        batch = run_google_benchmark(bin_dir / "bench_batch",
                                     ["--benchmark_repetitions=3"],
                                     dict(env, QT_QPA_PLATFORM="offscreen"))
        for arg, where in places:
            record = batch[f"BM_BatchOf1000/{arg}"]
            ms = to_ms(record)
            rows.append((f'batch of 1,000, click to "Done!", {where}', f"{ms:,.0f} ms",
                         "floor 1000 + 8·n = 9,000 ms", ms / 9000))

        create = run_google_benchmark(bin_dir / "bench_create",
                                      ["--benchmark_repetitions=7",
                                       "--benchmark_enable_random_interleaving=true"], env)
        for arg, where in places:
            # Per round of 1,000 directories in ms: the same number in µs per directory.
            ours = to_ms(create[f"BM_ExistsAndCreateDirUnder/{arg}"])
            raw = to_ms(create[f"BM_RawStatAndMkdir/{arg}"])
            rows.append((f"existence test + creation per directory, {where}", f"{ours:.1f} µs",
                         f"raw `stat`+`mkdir` {raw:.1f} µs", ours / raw))

        dirlist = bin_dir / "bench_dirlist"
        if dirlist.exists():
            rows += dirlist_rows(run_google_benchmark(
                dirlist, ["--benchmark_repetitions=3"], dict(env, QT_QPA_PLATFORM="offscreen")))
        else:
            log("bench_dirlist is not built; its rows are left out")

        results = startup(bin_dir, probe, env, work, display)
        for where, r in results.items():
            z, b = r["zarkel"], r["bare"]
            rows.append((f"start-up to first paint, {where} (probe)", f"{z['paint_ms']:.0f} ms",
                         f"bare window with one label {b['paint_ms']:.0f} ms",
                         z["paint_ms"] / b["paint_ms"]))
            rows.append((f"start-up, whole process to exit at first paint, {where}",
                         f"{z['exit_ms']:.0f} ms", f"bare {b['exit_ms']:.0f} ms",
                         z["exit_ms"] / b["exit_ms"]))
            rows.append((f"peak RSS at first paint, {where}", f"{z['hwm_mb']:.1f} MB",
                         f"bare {b['hwm_mb']:.1f} MB", z["hwm_mb"] / b["hwm_mb"]))
            rows.append((f"peak RSS of the whole process, {where}", f"{z['maxrss_mb']:.1f} MB",
                         f"bare {b['maxrss_mb']:.1f} MB", z["maxrss_mb"] / b["maxrss_mb"]))
    finally:
        for server in (xvfb, bus):
            if server:
                server.terminate()
                server.wait()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)
        if tmpfs_root:
            shutil.rmtree(tmpfs_root, ignore_errors=True)

    model, cores, memory, kernel, qt = machine()
    date = datetime.now(timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    print(f"Measured {date} on {model}, {cores} cores, {memory}, Linux {kernel}, Qt {qt}; "
          f"release build, medians ({STARTUP_RUNS} start-ups of each program and method).")
    print()
    print("| what | Zarkel | yardstick | ratio |")
    print("|---|---|---|---|")
    for what, ours, theirs, ratio in rows:
        print(f"| {what} | {ours} | {theirs} | {'' if ratio is None else f'{ratio:.3f}'} |")


if __name__ == "__main__":
    main()
