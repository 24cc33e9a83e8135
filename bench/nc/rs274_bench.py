#!/usr/bin/env python3
"""The plot build against LinuxCNC's stand-alone rs274 on the same 200,000-block program, in the same
run: runs BM_PlotBuild (which writes the program), then rs274 on it, and prints both rates in
processor time and their ratio.
usage: rs274_bench.py BENCH_NC_INTERPRETER [RS274_DIR]"""
import json
import os
import resource
import subprocess
import sys
import tempfile

BLOCKS = 200000


def main():
    bench = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")), "tarnex", "rs274")
    rs274 = os.path.join(folder, "usr", "bin", "rs274")
    with tempfile.TemporaryDirectory() as work:
        program = os.path.join(work, "plain.ngc")
        env = dict(os.environ, TARNEX_BENCH_NC_PROGRAM=program)
        out = subprocess.run([bench, "--benchmark_filter=BM_PlotBuild", "--benchmark_repetitions=3",
                              "--benchmark_format=json"], capture_output=True, text=True, env=env, check=True)
        runs = [b for b in json.loads(out.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
        ours = max(b["items_per_second"] for b in runs)
        table = os.path.join(work, "tool.tbl")
        with open(table, "w") as f:
            f.write("T1 P1 D0.1 ;\n")
        # rs274 maps its tool table through $HOME/.tool.mmap; a HOME of its own keeps other runs out of it.
        lib = dict(os.environ, LD_LIBRARY_PATH=os.path.join(folder, "usr", "lib"), HOME=work)
        best = None
        for _ in range(3):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            subprocess.run([rs274, "-t", table, "-g", program, os.path.join(work, "out.txt")],
                           stdin=subprocess.DEVNULL, capture_output=True, env=lib, check=True)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
            best = cpu if best is None else min(best, cpu)
        theirs = BLOCKS / best
    print(f"plot build: {ours:,.0f} blocks/s; rs274: {theirs:,.0f} blocks/s; ratio {ours / theirs:.2f}")


if __name__ == "__main__":
    main()
