#!/usr/bin/env python3
"""Computes the Karlin-Altschul constants of every built-in matrix for blocks of 2 to 16
sequences into tests/data/matrices/statistics.tsv and regenerates engine/BuiltinMatrices.cpp
with them.

The constants come from `tiler-blocks-cli matrix stats NAME`, which works from the scores and
background frequencies alone (exact column score distributions), so a run is deterministic.
A matrix whose expected pair score is not negative has no constants; it is listed with "none".
The file is rewritten as each matrix is done; matrices it already lists are not computed again,
so an interrupted run resumes (delete the file to compute everything anew).

Time: a 20-letter protein matrix enumerates 7.3 billion column compositions (m = 2..16); on
the shared two-core build machine, niced, that took 7 to 8 minutes per matrix with two at a
time (84 s of CPU for blosum62mt alone), so the whole list takes over an hour.

Usage: scripts/make_builtin_statistics.py CLI [REPO_ROOT] [JOBS]
  CLI: the built tiler-blocks-cli, e.g. build/cli/tiler-blocks-cli
  JOBS: matrices computed at the same time (default 1); the result does not depend on it
"""

import concurrent.futures
import pathlib
import subprocess
import sys
import threading
import time

import make_builtin_matrices

HEADER = ["# Built-in matrix statistics, written by scripts/make_builtin_statistics.py.",
          "# name\tm\tlambda\tK (\"none\": the matrix has no constants)"]


def statistics_of(cli, name):
    """Lines "name m lambda K" as the tool writes the numbers, or one "name none" line."""
    start = time.monotonic()
    run = subprocess.run([cli, "matrix", "stats", name], capture_output=True, text=True)
    print(f"{name}: {time.monotonic() - start:.1f} s", file=sys.stderr, flush=True)
    if run.returncode != 0:
        print(f"{name}: no statistics: {run.stderr.strip()}", file=sys.stderr, flush=True)
        return [f"{name}\tnone"]
    return [f"{name}\t" + "\t".join(line.split()[:3])
            for line in run.stdout.splitlines() if line.startswith("\t")]


def read_done(path):
    """{name: [lines]} of a statistics file written before."""
    done = {}
    if path.exists():
        for line in path.read_text().splitlines():
            if line and not line.startswith("#"):
                done.setdefault(line.split("\t")[0], []).append(line)
    return done


def write(path, names, done):
    lines = HEADER + [line for name in names if name in done for line in done[name]]
    path.write_text("\n".join(lines) + "\n")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    cli = sys.argv[1]
    root = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else pathlib.Path(__file__).parent.parent)
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    path = root / "tests/data/matrices/statistics.tsv"
    names = [name for name, _ in make_builtin_matrices.MATRICES]
    done = read_done(path)
    lock = threading.Lock()

    def compute(name):
        lines = statistics_of(cli, name)
        with lock:
            done[name] = lines
            write(path, names, done)

    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(compute, [name for name in names if name not in done]))
    print(f"all: {time.monotonic() - start:.1f} s", file=sys.stderr)
    sys.argv = [sys.argv[0], str(root)]
    make_builtin_matrices.main()


if __name__ == "__main__":
    main()
