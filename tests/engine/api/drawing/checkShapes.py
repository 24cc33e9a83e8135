"""Checks the drawing input's stored profiles against GEOS (through shapely).

Runs the sample test with DWG_SHAPE_DUMP set, reads the profiles it stored for each sample
outline and checks, with arcs densified the same way on both sides: every stored boundary has a
positive signed area, every hole lies inside its boundary, and each part's area equals the area
of the input polygon to 1e-9.
"""

import math
import os
import subprocess
import sys
import tempfile

from shapely.geometry import LinearRing, Polygon

STEPS_PER_TURN = 720


def arc_points(cx, cy, r, start, sweep):
    # The same vertices whichever end the arc starts from, so reversed arcs densify alike; a
    # sweep a rounding error above a whole step keeps that step count.
    n = max(1, int(math.ceil(abs(sweep) / 360.0 * STEPS_PER_TURN - 1e-9)))
    return [(cx + r * math.cos(math.radians(start + sweep * k / n)),
             cy + r * math.sin(math.radians(start + sweep * k / n))) for k in range(n + 1)]


def ring(entities):
    points = []
    for e in entities:
        kind, v = e[0], e[1:]
        if kind == "L":
            pts = [(v[0], v[1]), (v[2], v[3])]
        elif kind == "C":
            pts = arc_points(v[0], v[1], v[2], 0.0, 360.0)
        else:
            pts = arc_points(*v)
        if points and math.dist(points[-1], pts[0]) < 1e-6:
            pts = pts[1:]
        points.extend(pts)
    if len(points) > 1 and math.dist(points[0], points[-1]) < 1e-6:
        points = points[:-1]
    return points


def read_input(path):
    """Input loops with arcs turned into the stored form (centre, radius, start, sweep in degrees)."""
    parts, current = {}, None
    for line in open(path):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "PART":
            current = parts.setdefault(words[1], [])
        elif words[0] == "LOOP":
            current.append([])
        else:
            v = [float(w) for w in words[1:]]
            if words[0] == "A":
                cx, cy, sx, sy, sweep = v
                start = math.degrees(math.atan2(sy - cy, sx - cx)) % 360.0
                v = [cx, cy, math.hypot(sx - cx, sy - cy), start, math.degrees(sweep)]
            current[-1].append([words[0]] + v)
    return parts


def read_dump(path):
    parts, current = {}, None
    for line in open(path):
        words = line.split()
        if words[0] == "PART":
            current = parts.setdefault(words[1], [])
        elif words[0] == "PROFILE":
            current.append((int(words[1]), []))
        else:
            current[-1][1].append([words[0]] + [float(w) for w in words[1:]])
    return parts


def main():
    binary, samples = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        dump = os.path.join(folder, "profiles.txt")
        env = dict(os.environ, DWG_SHAPE_DUMP=dump)
        subprocess.run([binary, "--gtest_filter=DwgShapeSamples.*"], check=True, env=env,
                       stdout=subprocess.DEVNULL)
        stored = read_dump(dump)
    given = read_input(samples)
    failures = []
    for label, profiles in stored.items():
        loops = given[label.rsplit("-", 1)[0]]
        expected = Polygon(ring(loops[0]), [ring(h) for h in loops[1:]])
        boundary = ring(profiles[0][1])
        if not LinearRing(boundary).is_ccw:
            failures.append(f"{label}: boundary is not counter-clockwise")
        outer = Polygon(boundary)
        holes = [ring(p[1]) for p in profiles[1:]]
        for i, hole in enumerate(holes, 1):
            if not outer.contains(Polygon(hole)):
                failures.append(f"{label}: hole {i} is not inside its boundary")
        area = Polygon(boundary, holes).area
        if abs(area - expected.area) > 1e-9:
            failures.append(f"{label}: area {area!r} differs from {expected.area!r}")
    for f in failures:
        print(f)
    print(f"{len(stored)} drawings checked")
    return 1 if failures or not stored else 0


if __name__ == "__main__":
    sys.exit(main())
