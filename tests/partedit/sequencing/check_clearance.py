#!/usr/bin/python3
"""Checks the sequencer's rapid clearance answers against shapely on seeded random cases.

Runs the case writer, decides each move with shapely (blocked when it crosses the hole's contour
more than a touch away from its own ends; with a buffer zone also its two side paths) and leaves
out the cases that fall in the tolerance bands of the sequencer's test: crossings near the move's
ends, moves passing near a vertex, nearly parallel or nearly vertical lines. Every other case
must agree."""
import math
import subprocess
import sys

from shapely.geometry import LineString, Point

BAND = 0.003


def decide(ring, vertices, sx, sy, ex, ey):
    line = LineString([(sx, sy), (ex, ey)])
    if abs(ex - sx) < 0.002:
        return None
    if line.length < 0.01:
        return None
    for v in vertices:
        if line.distance(Point(v)) < BAND:
            return None
    m = (ey - sy) / (ex - sx)
    for a, b in zip(vertices, vertices[1:] + vertices[:1]):
        if abs(b[0] - a[0]) < 0.002:
            continue
        if abs((b[1] - a[1]) / (b[0] - a[0]) - m) < 0.01:
            if line.distance(LineString([a, b])) < BAND:
                return None
    hits = line.intersection(ring)
    points = []
    if hits.is_empty:
        points = []
    elif hits.geom_type == "Point":
        points = [hits]
    elif hits.geom_type == "MultiPoint":
        points = list(hits.geoms)
    else:
        return None
    blocked = False
    for p in points:
        d = min(p.distance(Point(sx, sy)), p.distance(Point(ex, ey)))
        if d < BAND:
            return None
        blocked = True
    return blocked


def side_paths(w, sx, sy, ex, ey):
    t = math.atan2(ey - sy, ex - sx)
    h = w * 0.5 * 1.414
    out = []
    for side in (1, -1):
        a1, a2 = t + side * 0.785398, t + side * 2.356193
        out.append((sx + h * math.cos(a1), sy + h * math.sin(a1), ex + h * math.cos(a2), ey + h * math.sin(a2)))
    return out


def main():
    writer = sys.argv[1]
    count = sys.argv[2] if len(sys.argv) > 2 else "2000"
    lines = subprocess.run([writer, count], check=True, capture_output=True, text=True).stdout.splitlines()
    decided = disagreed = 0
    for text in lines:
        buf, poly, move, answer = text.split(";")
        w = float(buf)
        xs = [float(v) for v in poly.split()]
        vertices = list(zip(xs[0::2], xs[1::2]))
        ring = LineString(vertices + vertices[:1])
        sx, sy, ex, ey = (float(v) for v in move.split())
        verdict = decide(ring, vertices, sx, sy, ex, ey)
        if verdict is False and w > 0.001 and math.hypot(ex - sx, ey - sy) > w:
            for path in side_paths(w, sx, sy, ex, ey):
                side = decide(ring, vertices, *path)
                if side is None:
                    verdict = None
                    break
                if side:
                    verdict = True
                    break
        if verdict is None:
            continue
        decided += 1
        ours = int(answer) != 1
        if ours != verdict:
            disagreed += 1
            print("disagree:", text, "shapely blocked" if verdict else "shapely clear")
    print(f"{decided} of {len(lines)} cases decided, {disagreed} disagree")
    if disagreed or decided < len(lines) * 0.8:
        sys.exit(1)


if __name__ == "__main__":
    main()
