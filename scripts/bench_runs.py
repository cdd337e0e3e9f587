"""Timing helpers shared by the benchmark runners (bench.py, bench_wine.py).

Every row of the table is measured the same way: the program and its
yardstick run in turns, one of each to a pair, the order flipping from one
pair to the next (A B, B A, A B, ...), so that both meet the same load of a
shared machine; the row's ratio is the median of the pairs' ratios. Whole
processes are timed from spawn to a blocking wait4, which returns the moment
the child has ended (no polling).
"""

import os
import statistics
import sys
import time


def log(*args):
    print(*args, file=sys.stderr, flush=True)


def time_process(argv, env=None, cwd=None, check=True, stdin=None):
    """Runs argv to its end: wall time in ms, peak resident set in MB and the
    exit status. The clock starts right before posix_spawn and stops when the
    blocking wait4 returns."""
    argv = [str(a) for a in argv]
    env = dict(os.environ if env is None else env)
    file_actions = []
    devnull = os.open(os.devnull, os.O_RDWR)
    try:
        stdin_fd = devnull if stdin is None else stdin
        file_actions = [(os.POSIX_SPAWN_DUP2, stdin_fd, 0), (os.POSIX_SPAWN_DUP2, devnull, 1),
                        (os.POSIX_SPAWN_DUP2, devnull, 2)]
        old_cwd = None
        if cwd is not None:
            # posix_spawn has no working directory of its own before Python 3.13.
            old_cwd = os.getcwd()
            os.chdir(cwd)
        try:
            started = time.monotonic_ns()
            pid = os.posix_spawnp(argv[0], argv, env, file_actions=file_actions)
        finally:
            if old_cwd is not None:
                os.chdir(old_cwd)
        try:
            _, status, usage = os.wait4(pid, 0)
        except BaseException:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            raise
        ended = time.monotonic_ns()
    finally:
        os.close(devnull)
    code = os.waitstatus_to_exitcode(status)
    if check and code != 0:
        raise SystemExit(f"{os.path.basename(argv[0])} ended with status {code}")
    return {"wall_ms": (ended - started) / 1e6, "maxrss_mb": usage.ru_maxrss / 1024,
            "status": code, "started_ns": started}


def alternate(a, b, runs, warmup=2):
    """Calls a and b in turns, runs measured pairs after warmup pairs, the
    order within a pair flipping every pair. Returns the two lists of what
    the calls returned, pair by pair."""
    list_a, list_b = [], []
    for i in range(warmup + runs):
        if i % 2 == 0:
            x = a()
            y = b()
        else:
            y = b()
            x = a()
        if i >= warmup:
            list_a.append(x)
            list_b.append(y)
    return list_a, list_b


class Ratio(float):
    """A row's ratio: the median of its pairs' ratios, with the least and the
    greatest of them (low, high), the spread a row shows from run to run."""

    def __new__(cls, ratios):
        value = super().__new__(cls, statistics.median(ratios))
        value.low, value.high = min(ratios), max(ratios)
        return value

    def text(self):
        return f"{self:.3f} ({self.low:.2f}-{self.high:.2f})"


def ratio_text(ratio):
    """The ratio column of a row: the median, and the range when it has one."""
    if ratio is None:
        return ""
    return ratio.text() if isinstance(ratio, Ratio) else f"{ratio:.3f}"


def paired(list_a, list_b, key=None):
    """The median of each list and the pairs' ratios a/b as a Ratio (median
    and range). key picks the number out of dict samples."""
    values_a = [s[key] if key is not None else s for s in list_a]
    values_b = [s[key] if key is not None else s for s in list_b]
    ratios = [x / y for x, y in zip(values_a, values_b) if y]
    return (statistics.median(values_a), statistics.median(values_b),
            Ratio(ratios) if ratios else None)
