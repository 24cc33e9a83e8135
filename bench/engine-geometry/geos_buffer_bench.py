#!/usr/bin/python3
"""Times the offsetter against GEOS (shapely's buffer) on the same outlines, in one run.

Usage: geos_buffer_bench.py BUILD_DIR
Runs BUILD_DIR/bench/bench_engine_offset (Google Benchmark, JSON output) and times shapely's
buffer of the same outlines, dumped by BUILD_DIR/bench/bench_offset_outlines, with their arcs
densified to a chord error of 1e-4 beforehand (the densification is not timed). Prints entities
per second of both and the ratio.
"""

import json
import math
import os
import subprocess
import sys
import time

from shapely.geometry import Polygon

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "engine", "geometry",
                                "offset"))
from offset_vs_geos import densify  # noqa: E402  the comparison test's densification

CHORD_ERROR = 1e-4
QUAD_SEGMENTS = 16
REPEATS = 5


def read_outlines(build):
    text = subprocess.run([build + "/bench/bench_offset_outlines"], check=True, capture_output=True, text=True).stdout
    outlines, grow, shrink = [], 0.0, 0.0
    for line in text.splitlines():
        f = line.split()
        if f[0] == "distances":
            grow, shrink = float(f[1]), float(f[2])
        elif f[0] == "outline":
            outlines.append([])
        elif f[0] == "src":
            outlines[-1].append((int(f[1]), [float(v) for v in f[2:]]))
    return outlines, grow, shrink


def geos_rate(polygons, entities, d):
    best = math.inf
    for _ in range(REPEATS):
        start = time.perf_counter()
        for p in polygons:
            p.buffer(d, resolution=QUAD_SEGMENTS)
        best = min(best, time.perf_counter() - start)
    return entities / best


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-release"
    outlines, grow, shrink = read_outlines(build)
    entities = sum(len(o) for o in outlines)
    polygons = [Polygon(densify(o, CHORD_ERROR)) for o in outlines]
    vertices = sum(len(p.exterior.coords) - 1 for p in polygons)
    bench = subprocess.run([build + "/bench/bench_engine_offset", "--benchmark_format=json",
                            "--benchmark_filter=BM_OffsetOutward$|BM_OffsetInward$"],
                           check=True, capture_output=True, text=True).stdout
    ours = {b["name"]: b["items_per_second"] for b in json.loads(bench)["benchmarks"]}
    geos = {"BM_OffsetOutward": geos_rate(polygons, entities, grow),
            "BM_OffsetInward": geos_rate(polygons, entities, -shrink)}
    print("%d outlines, %d entities, %d vertices after densifying for GEOS" % (len(outlines), entities, vertices))
    print("%-18s %16s %16s %8s" % ("offset", "ours entities/s", "GEOS entities/s", "ratio"))
    for name, label in (("BM_OffsetOutward", "outward %.2f" % grow), ("BM_OffsetInward", "inward %.2f" % shrink)):
        print("%-18s %16.0f %16.0f %8.2f" % (label, ours[name], geos[name], ours[name] / geos[name]))


if __name__ == "__main__":
    main()
