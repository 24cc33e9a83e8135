"""Checks the part model's geometry against an independent computation.

Reads each sample part with xml.etree, densifies its arcs, and computes extents, areas (shoelace),
cut lengths, corner angles, containment and the nearest feature; then compares them with what the
part model reports through part_geometry_probe.
"""
import math
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import checked  # noqa: E402

TOL = 1e-4
HIT_TOL = 0.3


def approximation_margin(els):
    """How far the part model's containment path may stray from the true contour: it follows the
    chord of a short arc and adds two points on a long one (radius times sweep above 1)."""
    worst = 1e-3
    for g, s, e, c in els:
        if g in (2, 3):
            d = sweep(g, s, e, c)[1]
            r = math.hypot(e[0] - c[0], e[1] - c[1])
            pieces = 3 if r * d > 1 else 1
            worst = max(worst, r * (1 - math.cos(d / (2 * pieces))) + 1e-3)
    return worst


def elements(feature):
    """(kind, start, end, centre) of each path element."""
    x, y = float(feature.get("X")), float(feature.get("Y"))
    out = []
    for v in feature.find("VectorList").findall("Vector"):
        g = int(v.get("G", "0"))
        ex, ey = float(v.get("X", "0")), float(v.get("Y", "0"))
        c = (float(v.get("CX", "0")), float(v.get("CY", "0"))) if g in (2, 3) else None
        out.append((g, (x, y), (ex, ey), c))
        x, y = ex, ey
    return out


def sweep(g, s, e, c):
    a = math.atan2(s[1] - c[1], s[0] - c[0])
    b = math.atan2(e[1] - c[1], e[0] - c[0])
    d = (b - a) if g == 3 else (a - b)
    d %= 2 * math.pi
    if d < 1e-9:
        d = 2 * math.pi
    return a, d


def split_at_quadrants(els):
    """Arcs cut at the quadrant points strictly inside them, as a read part keeps its paths."""
    out = []
    for g, s, e, c in els:
        if g not in (2, 3):
            out.append((g, s, e, c))
            continue
        a, d = sweep(g, s, e, c)
        r = math.hypot(e[0] - c[0], e[1] - c[1])
        cuts = []
        for q in range(4):
            t = q * math.pi / 2
            rel = ((t - a) if g == 3 else (a - t)) % (2 * math.pi)
            if 0.009 < rel < d - 0.009:
                cuts.append((rel, (c[0] + r * math.cos(t), c[1] + r * math.sin(t))))
        start = s
        for _, p in sorted(cuts):
            out.append((g, start, p, c))
            start = p
        out.append((g, start, e, c))
    return out


def points(els, steps=360):
    """The path as a polyline, arcs in steps of at most half a degree."""
    pts = [els[0][1]]
    for g, s, e, c in els:
        if g in (2, 3):
            a, d = sweep(g, s, e, c)
            r = math.hypot(e[0] - c[0], e[1] - c[1])
            n = max(2, int(steps * d / (2 * math.pi)))
            sign = 1 if g == 3 else -1
            for k in range(1, n):
                t = a + sign * d * k / n
                pts.append((c[0] + r * math.cos(t), c[1] + r * math.sin(t)))
        pts.append(e)
    return pts


def shoelace(pts):
    return abs(sum(pts[i][0] * pts[i + 1][1] - pts[i + 1][0] * pts[i][1] for i in range(len(pts) - 1)) / 2)


def exact_area(els):
    """Lines by the shoelace term, arcs by their exact segment terms."""
    total = 0.0
    for g, s, e, c in els:
        if g in (2, 3):
            a, d = sweep(g, s, e, c)
            r = math.hypot(e[0] - c[0], e[1] - c[1])
            t1 = a + (d if g == 3 else -d)
            # x dy - y dx along the arc, halved
            total += (c[0] * r * (math.sin(t1) - math.sin(a)) - c[1] * r * (math.cos(t1) - math.cos(a))
                      + r * r * (t1 - a)) / 2
        else:
            total += (s[0] * e[1] - e[0] * s[1]) / 2
    return abs(total)


def length(els):
    total = 0.0
    for g, s, e, c in els:
        if g in (2, 3):
            total += math.hypot(e[0] - c[0], e[1] - c[1]) * sweep(g, s, e, c)[1]
        else:
            total += math.hypot(e[0] - s[0], e[1] - s[1])
    return total


def extents(els):
    xs, ys = [els[0][1][0]], [els[0][1][1]]
    for g, s, e, c in els:
        xs.append(e[0])
        ys.append(e[1])
        if g in (2, 3):
            a, d = sweep(g, s, e, c)
            r = math.hypot(e[0] - c[0], e[1] - c[1])
            for q in range(4):
                t = q * math.pi / 2
                rel = ((t - a) if g == 3 else (a - t)) % (2 * math.pi)
                if rel <= d:
                    xs.append(c[0] + r * math.cos(t))
                    ys.append(c[1] + r * math.sin(t))
    return min(xs), min(ys), max(xs), max(ys)


def directions(g, s, e, c):
    if g in (2, 3):
        turn = math.pi / 2 if g == 3 else -math.pi / 2
        return (math.atan2(s[1] - c[1], s[0] - c[0]) + turn, math.atan2(e[1] - c[1], e[0] - c[0]) + turn)
    a = math.atan2(e[1] - s[1], e[0] - s[0])
    return a, a


def corners(els):
    out = []
    for j in range(len(els)):
        if j == len(els) - 1:
            out.append(-1.0)
            continue
        out_dir = directions(*els[j])[1]
        in_dir = directions(*els[j + 1])[0]
        turn = (in_dir - out_dir + math.pi) % (2 * math.pi) - math.pi
        out.append(180 - abs(math.degrees(turn)))
    return out


def seg_dist(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = 0 if dx == dy == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (dx * dx + dy * dy)))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def boundary_dist(p, pts):
    return min(seg_dist(p, pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def inside(p, pts):
    c = False
    for i in range(len(pts) - 1):
        (x1, y1), (x2, y2) = pts[i], pts[i + 1]
        if (y1 > p[1]) != (y2 > p[1]) and p[0] < x1 + (p[1] - y1) * (x2 - x1) / (y2 - y1):
            c = not c
    return c


def main(probe, files):
    failures = 0

    def fail(msg):
        nonlocal failures
        failures += 1
        print("FAIL", msg)

    for path in files:
        out = subprocess.run([probe, path, str(HIT_TOL)], capture_output=True, text=True, check=True).stdout
        with open(path, "rb") as f:
            k = checked.key([], f.read(), out)
        if checked.before(k):
            continue
        failed_before = failures
        root = ET.parse(path).getroot()
        part = root.find("Part")
        feats = []
        if part.find("Features") is not None:
            feats = part.find("Features").findall("Feature")
        feats.append(part.find("Outline").find("Feature"))
        els = [split_at_quadrants(elements(f)) for f in feats]
        opened = [f.get("Open") == "1" for f in feats]
        polys = [points(e) for e in els]
        margins = [approximation_margin(e) for e in els]
        areas = {}
        compared = {"inside": 0, "hit": 0}
        for line in out.splitlines():
            w = line.split()
            if w[0] == "feature":
                i = int(w[1])
                area, cut = float(w[3]), float(w[5])
                box = tuple(float(v) for v in w[7:11])
                want_area = 0.0 if opened[i] else exact_area(els[i])
                areas[i] = want_area
                if not opened[i] and abs(want_area - shoelace(polys[i])) > 1e-4 * max(1.0, want_area):
                    fail(f"{path} feature {i}: the check's own areas disagree")
                if abs(area - want_area) > TOL:
                    fail(f"{path} feature {i}: area {area} != {want_area}")
                if abs(cut - length(els[i])) > TOL:
                    fail(f"{path} feature {i}: length {cut} != {length(els[i])}")
                for got, want in zip(box, extents(els[i])):
                    if abs(got - want) > TOL:
                        fail(f"{path} feature {i}: extents {box} != {extents(els[i])}")
                        break
            elif w[0] == "corner":
                i, j, got = int(w[1]), int(w[2]), float(w[3])
                want = corners(els[i])[j]
                if abs(got - want) > 1e-2:  # degrees, from single-precision directions
                    fail(f"{path} corner {i}/{j}: {got} != {want}")
            elif w[0] == "part":
                outline = len(feats) - 1
                want_raw = areas[outline]
                want_net = max(0.0, want_raw - sum(a for i, a in areas.items() if i != outline))
                if abs(float(w[2]) - want_net) > TOL or abs(float(w[4]) - want_raw) > TOL:
                    fail(f"{path} part areas {w[2]} {w[4]} != {want_net} {want_raw}")
                minx, miny, maxx, maxy = extents(els[outline])
                if abs(float(w[6]) - (maxx - minx)) > TOL or abs(float(w[7]) - (maxy - miny)) > TOL:
                    fail(f"{path} part size {w[6]} {w[7]}")
            elif w[0] == "inside":
                i, p, got = int(w[1]), (float(w[2]), float(w[3])), w[4] == "1"
                if boundary_dist(p, polys[i]) < margins[i]:
                    continue
                compared["inside"] += 1
                if got != inside(p, polys[i]):
                    fail(f"{path} inside {i} at {p}: {got}")
            elif w[0] == "hit":
                p, got = (float(w[1]), float(w[2])), int(w[3])
                d = sorted((boundary_dist(p, polys[i]), i) for i in range(len(polys)))
                if abs(d[0][0] - HIT_TOL) < 1e-3 or (len(d) > 1 and abs(d[1][0] - d[0][0]) < 1e-3):
                    continue
                compared["hit"] += 1
                want = d[0][1] if d[0][0] <= HIT_TOL else -1
                if got != want:
                    fail(f"{path} hit at {p}: {got} != {want}")
        if compared["inside"] < 100 or compared["hit"] < 100:
            fail(f"{path}: too few points could be compared {compared}")
        if failures == failed_before:
            checked.passed(k)
    print(f"check_geometry: {len(files)} parts, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
