#!/usr/bin/python3
"""Checks the offsetter against GEOS (shapely's buffer) on random outlines with arcs.

Reads the dump of the offset-dump program from the file given (or runs the program given with
--run). For every case: each result profile is closed, counter-clockwise and free of
self-crossings, no two result profiles cross, every point of their boundaries lies at the offset
distance from the source, and the region they bound has the area and the boundary (Hausdorff
distance) of shapely's buffer. GEOS simplifies a buffer's input by 1 % of the distance before it
offsets, so its buffer is only that exact: the area and Hausdorff tolerances allow for it on top
of the densification error, while the distance check holds ours to the densification error alone.
"""

import math
import os
import sys
from functools import reduce

from shapely.geometry import LinearRing, LineString, Point, Polygon
from shapely.ops import unary_union
from shapely.validation import explain_validity

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
import checked  # noqa: E402

CHORD_ERROR = 1e-5       # densification of arcs, both sides
BUFFER_SEGMENTS = 256    # quarter-circle segments of the reference buffer
HAUSDORFF_TOLERANCE = 2e-3
GEOS_SIMPLIFY = 0.01     # of the distance: GEOS's buffer input simplification
DISTANCE_TOLERANCE = 1e-4
CLOSE_TOLERANCE = 1e-6


def arc_points(cx, cy, r, start, sweep, chord_error=CHORD_ERROR):
    step = 2 * math.acos(max(-1.0, 1 - chord_error / r)) if r > chord_error else math.pi / 8
    n = max(2, int(math.ceil(abs(math.radians(sweep)) / step)))
    return [(cx + r * math.cos(math.radians(start + sweep * k / n)),
             cy + r * math.sin(math.radians(start + sweep * k / n))) for k in range(n)]


def ends(e):
    kind, g = e
    if kind == 4:
        return (g[0], g[1]), (g[2], g[3])
    if kind == 6:
        s = (g[0] + g[2] * math.cos(math.radians(g[3])), g[1] + g[2] * math.sin(math.radians(g[3])))
        t = (g[0] + g[2] * math.cos(math.radians(g[3] + g[4])), g[1] + g[2] * math.sin(math.radians(g[3] + g[4])))
        return s, t
    return None, None


def densify(entities, chord_error=CHORD_ERROR):
    pts = []
    for kind, g in entities:
        if kind == 4:
            pts.append((g[0], g[1]))
        elif kind == 6:
            pts.extend(arc_points(g[0], g[1], g[2], g[3], g[4], chord_error))
        elif kind == 5:
            pts.extend(arc_points(g[0], g[1], g[2], 0.0, 360.0, chord_error))
    return pts


def signed_area(pts):
    return sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
               for i in range(len(pts))) / 2


def parse(text):
    cases = []
    for line in text.splitlines():
        f = line.split()
        if not f:
            continue
        if f[0] == "case":
            cases.append({"id": int(f[1]), "d": float(f[2]), "side": int(f[3]), "src": [], "pieces": []})
        elif f[0] == "src":
            cases[-1]["src"].append((int(f[1]), [float(v) for v in f[2:]]))
        elif f[0] == "piece":
            cases[-1]["pieces"].append([])
        elif f[0] == "ent":
            cases[-1]["pieces"][-1].append((int(f[1]), [float(v) for v in f[2:]]))
    return cases


def check(case):
    """None when the case passes or is skipped, else the reason it failed."""
    source = Polygon(densify(case["src"]))
    if not source.is_valid:
        return "skip"
    d = case["d"] if case["side"] == 2 else -case["d"]
    reference = source.buffer(d, resolution=BUFFER_SEGMENTS)
    rings = []
    for piece in case["pieces"]:
        for i, e in enumerate(piece):
            if e[0] == 5:
                continue
            _, end = ends(e)
            start, _ = ends(piece[(i + 1) % len(piece)])
            if start is not None and math.dist(end, start) > CLOSE_TOLERANCE:
                return "piece not closed at entity %d" % i
        pts = densify(piece)
        if len(pts) < 3:
            return "degenerate piece"
        if signed_area(pts) <= 0:
            return "piece not counter-clockwise"
        ring = LinearRing(pts)
        if not ring.is_simple:
            return "piece crosses itself: " + explain_validity(Polygon(pts))
        for p in pts[:: max(1, len(pts) // 200)]:
            gap = source.exterior.distance(Point(p))
            if abs(gap - abs(d)) > DISTANCE_TOLERANCE:
                return "point (%.6g, %.6g) lies %.6g from the source" % (p[0], p[1], gap)
        rings.append(ring)
    for i in range(len(rings)):
        for j in range(i + 1, len(rings)):
            if rings[i].crosses(rings[j]):
                return "pieces %d and %d cross" % (i, j)
    if not rings:
        return None if reference.is_empty or reference.area < 1e-6 else "no result, reference area %g" % reference.area
    ours = reduce(lambda a, b: a.symmetric_difference(b), [Polygon(r) for r in rings])
    geos_error = GEOS_SIMPLIFY * abs(d)
    reason = compare(ours, reference, source, d, geos_error)
    if reason is None:
        return None
    # Where GEOS's simplified input leaves doubt (a notch that pinches shut), the buffer is built
    # by its definition instead: the union of the discs along every edge.
    return compare(ours, exact_buffer(source, d), source, d, 0.0) and reason


def exact_buffer(source, d):
    pts = list(source.exterior.coords)
    band = unary_union([LineString([pts[i], pts[i + 1]]).buffer(abs(d), resolution=BUFFER_SEGMENTS // 4)
                        for i in range(len(pts) - 1)])
    return source.union(band) if d > 0 else source.difference(band)


def compare(ours, reference, source, d, extra):
    arc_error = abs(d) * (1 - math.cos(math.pi / BUFFER_SEGMENTS)) if extra == 0.0 else 0.0
    area_tolerance = (4 * CHORD_ERROR + extra + arc_error) * (source.length + 2 * math.pi * abs(d)) + 1e-6
    if abs(ours.area - reference.area) > area_tolerance:
        return "area %.9g, reference %.9g" % (ours.area, reference.area)
    if reference.is_empty:
        return "result where the reference is empty"
    h = ours.boundary.hausdorff_distance(reference.boundary)
    if h > HAUSDORFF_TOLERANCE + extra:
        return "Hausdorff distance %.6g" % h
    return None


def main():
    text, args = checked.dump_text(sys.argv[1:])
    return checked.judged(args, [text], lambda: judge(text))


def judge(text):
    passed = failed = skipped = 0
    for case in parse(text):
        reason = check(case)
        if reason == "skip":
            skipped += 1
        elif reason is None:
            passed += 1
        else:
            failed += 1
            print("case %d (d %.4g side %d): %s" % (case["id"], case["d"], case["side"], reason))
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
