#!/usr/bin/python3
"""Makes a drawing of 100,000 entities with ezdxf from a fixed seed (lines, arcs, circles and
lightweight polylines with bulges), then times, in the same run, bench_cad's reading of it and
ezdxf.readfile, each the best of three by processor time, and prints the ratio. Needs python3-ezdxf; run under /usr/bin/python3:

    /usr/bin/python3 bench/cad/dxf_read_bench.py build-release
"""
import json
import os
import random
import subprocess
import sys
import tempfile
import time

import ezdxf


def make(path, count=100_000, seed=7):
    rng = random.Random(seed)
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    for i in range(count):
        x, y = rng.uniform(0, 1000), rng.uniform(0, 1000)
        kind = i % 4
        layer = "L%d" % (i % 8)
        if kind == 0:
            msp.add_line((x, y), (x + rng.uniform(-20, 20), y + rng.uniform(-20, 20)), dxfattribs={"layer": layer})
        elif kind == 1:
            msp.add_arc((x, y), rng.uniform(1, 30), rng.uniform(0, 360), rng.uniform(0, 360), dxfattribs={"layer": layer})
        elif kind == 2:
            msp.add_circle((x, y), rng.uniform(1, 30), dxfattribs={"layer": layer})
        else:
            pts = [(x + rng.uniform(-10, 10), y + rng.uniform(-10, 10), 0, 0, rng.choice((0, 0, 0.3))) for _ in range(4)]
            msp.add_lwpolyline(pts, format="xyseb", close=True, dxfattribs={"layer": layer})
    doc.saveas(path)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-release"
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "bench.dxf")
        make(path)
        samples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "drawings")
        env = dict(os.environ, TARNEX_BENCH_DXF=path, TARNEX_BENCH_DXF_FOLDER=samples)
        out = subprocess.run([os.path.join(build, "bench", "bench_cad"), "--benchmark_format=json",
                              "--benchmark_filter=BM_Read", "--benchmark_repetitions=3"], env=env,
                             capture_output=True, text=True, check=True).stdout
        # Processor times: the machine is shared, and wall times measure the other builds too. The
        # best of three repetitions, as ezdxf gets the best of three reads.
        runs = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            name = b["name"].split("/")[0]
            if name not in runs or b["cpu_time"] < runs[name]["cpu_time"]:
                runs[name] = b
        ours = runs["BM_ReadDxf"]["cpu_time"] / 1000.0  # milliseconds to seconds
        theirs = []
        for _ in range(3):
            start = time.process_time()
            ezdxf.readfile(path)
            theirs.append(time.process_time() - start)
        best = min(theirs)
        print("bench_cad: %.3f s, ezdxf.readfile: %.3f s, ratio %.1f" % (ours, best, best / ours))
        # The sample drawings, all read one after another, best of twenty rounds.
        drawings = sorted(os.path.join(samples, f) for f in os.listdir(samples) if f.endswith(".dxf"))
        ours = runs["BM_ReadSampleDrawings"]["cpu_time"] / 1e6  # microseconds to seconds
        theirs = []
        for _ in range(20):
            start = time.process_time()
            for d in drawings:
                ezdxf.readfile(d)
            theirs.append(time.process_time() - start)
        best = min(theirs)
        print("sample drawings (%d): bench_cad %.5f s, ezdxf.readfile %.5f s, ratio %.1f"
              % (len(drawings), ours, best, best / ours))


main()
