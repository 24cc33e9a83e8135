#!/usr/bin/python3
"""Checks the contour operations against GEOS (shapely) on seeded random cases.

Reads the dump of the contour-dump program from the file given (or runs the program given with
--run). Arcs are sampled at a chord error of 1e-6 for the oracle, so its areas agree with ours to
that sampling error times the boundary length. Pairs whose outlines come within 1e-3 of touching
without crossing, cross within 1e-3 of a vertex, or cross at so shallow an angle that the crossing
is not well defined, are left out, as are outlines that cross themselves.

Booleans: every region is closed head to tail and free of self-crossings, the areas of the
intersection, both differences and the union (outer minus holes) equal shapely's overlay areas,
ours meet |A & B| + |A - B| = |A| and |A | B| = |A| + |B| - |A & B| to 1e-9 relative, and the union's
outer boundary and holes run counter-clockwise. Points farther than 1e-4 from the outline are
inside exactly when shapely says so. Cuts by a line add up to the contour's area. Rectangle
decompositions of orthogonal polygons tile them (equal areas, disjoint interiors, every piece a
rectangle); a polygon that is a rectangle already gives none. Neck-split halves add up to the original and the bridge is no longer than d. Waste
regions add up to the box less the profile. A sweep's covered regions lie inside A and inside
what B sweeps over along the axis of the move, and with B apart from A they and the regions of A
left outside add up to A; sweeps whose connectors leave A nearly along its outline are left out.
"""

import math
import os
import sys

from shapely.geometry import Point, Polygon
from shapely.ops import unary_union

# The entity readers of the offsetter's check serve here too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "offset"))
from offset_vs_geos import densify as offset_densify, ends  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
import checked  # noqa: E402

CHORD_ERROR = 1e-6
NEAR = 1e-3
POINT_MARGIN = 1e-4
IDENTITY = 1e-9


def densify(entities):
    return offset_densify(entities, CHORD_ERROR)


def vertices(entities):
    return [ends(e)[0] for e in entities if e[0] != 5]


def length(entities):
    total = 0.0
    for kind, g in entities:
        if kind == 4:
            total += math.hypot(g[2] - g[0], g[3] - g[1])
        elif kind == 6:
            total += abs(math.radians(g[4])) * g[2]
        elif kind == 5:
            total += 2 * math.pi * g[2]
    return total


def parse(text):
    cases = []
    contour = None
    for line in text.splitlines():
        f = line.split()
        if not f:
            continue
        if f[0] == "case":
            cases.append({"kind": f[1], "id": int(f[2]), "d": float(f[3]) if len(f) > 3 else 0.0,
                          "contours": {}, "ops": {}, "points": []})
            current = None
        elif f[0] == "contour":
            contour = {"name": f[1], "area": float(f[3]), "entities": []}
            if current is None:
                cases[-1]["contours"][f[1]] = contour
            else:
                current["contours"].append(contour)
        elif f[0] == "e":
            contour["entities"].append((int(f[1]), [float(v) for v in f[2:]]))
        elif f[0] == "op":
            current = {"result": int(f[2]), "count": int(f[3]), "contours": []}
            cases[-1]["ops"][f[1]] = current
        elif f[0] == "point":
            cases[-1]["points"].append((float(f[1]), float(f[2]), int(f[3])))
        elif f[0] == "box":
            cases[-1]["box"] = [float(v) for v in f[1:]]
    return cases


def closed(entities):
    for i, e in enumerate(entities):
        if e[0] == 5:
            continue
        _, end = ends(e)
        start, _ = ends(entities[(i + 1) % len(entities)])
        if start is not None and math.dist(end, start) > 1e-6:
            return False
    return True


def region_problem(contour, what):
    """None when the region is a closed, simple ring, else what is wrong with it."""
    entities = contour["entities"]
    if not entities or not closed(entities):
        return "%s not closed head to tail" % what
    pts = densify(entities)
    if len(pts) < 3:
        return "%s degenerate" % what
    ring = Polygon(pts)
    if not ring.exterior.is_simple:
        return "%s crosses itself" % what
    return None


def polygon(contour):
    return Polygon(densify(contour["entities"]))


def crossing_is_clean(a, b):
    """The outlines cross cleanly: apart from 1e-3 around each crossing they stay 1e-3 apart, and
    no crossing lies within 1e-3 of a vertex."""
    pa, pb = polygon(a), polygon(b)
    crossings = pa.exterior.intersection(pb.exterior)
    points = [crossings] if crossings.geom_type == "Point" else list(getattr(crossings, "geoms", []))
    if any(p.geom_type != "Point" for p in points):
        return False
    for v in vertices(a["entities"]) + vertices(b["entities"]):
        for p in points:
            if math.dist(v, (p.x, p.y)) < NEAR:
                return False
    near = pb.exterior.intersection(pa.exterior.buffer(NEAR, resolution=4))
    pieces = [near] if near.geom_type == "LineString" else list(getattr(near, "geoms", []))
    # Every stretch of B near A holds one crossing and is short: a clean, steep crossing.
    if len(pieces) != len(points):
        return False
    return all(piece.length < 40 * NEAR for piece in pieces)


def area_tolerance(*contours):
    return 4 * CHORD_ERROR * sum(length(c["entities"]) for c in contours) + 1e-9


def ours(op):
    return sum(c["area"] for c in op["contours"][: op["count"]])


def check_bool(case):
    a, b = case["contours"]["A"], case["contours"]["B"]
    pa, pb = polygon(a), polygon(b)
    if not pa.is_valid or not pb.is_valid:
        return "skip"
    reasons = []
    for x, y, inside in case["points"]:
        p = Point(x, y)
        if pa.exterior.distance(p) > POINT_MARGIN and int(pa.contains(p)) != inside:
            reasons.append("point (%.6g, %.6g) inside %d, shapely %d" % (x, y, inside, int(pa.contains(p))))
    crossing = pa.exterior.intersects(pb.exterior)
    if not crossing:
        for name in ("intersect", "differenceAB", "differenceBA", "union"):
            if case["ops"][name]["result"]:
                reasons.append("%s gives a result for outlines that do not cross" % name)
        return "; ".join(reasons) or None
    if not crossing_is_clean(a, b):
        return "; ".join(reasons) or "skip"
    tol = area_tolerance(a, b)
    for name in ("intersect", "differenceAB", "differenceBA", "union"):
        op = case["ops"][name]
        if not op["result"]:
            reasons.append("%s gives 0" % name)
            return "; ".join(reasons)
        for i, c in enumerate(op["contours"]):
            problem = region_problem(c, "%s region %d" % (name, i))
            if problem:
                reasons.append(problem)
    if reasons:
        return "; ".join(reasons)
    inter = ours(case["ops"]["intersect"])
    ab = ours(case["ops"]["differenceAB"])
    ba = ours(case["ops"]["differenceBA"])
    union_op = case["ops"]["union"]
    outer = union_op["contours"][0]
    holes = union_op["contours"][1:]
    union = outer["area"] - sum(h["area"] for h in holes)
    if outer["area"] <= 0 or any(h["area"] <= 0 for h in holes):
        reasons.append("union outer or hole not counter-clockwise")
    area_a, area_b = a["area"], b["area"]
    scale = max(area_a, area_b)
    if abs(inter + ab - area_a) > IDENTITY * scale:
        reasons.append("|A&B| + |A-B| = %.12g, |A| = %.12g" % (inter + ab, area_a))
    if abs(inter + ba - area_b) > IDENTITY * scale:
        reasons.append("|A&B| + |B-A| = %.12g, |B| = %.12g" % (inter + ba, area_b))
    if abs(union - (area_a + area_b - inter)) > IDENTITY * scale:
        reasons.append("|A|B| = %.12g, |A| + |B| - |A&B| = %.12g" % (union, area_a + area_b - inter))
    for name, value, reference in (("intersect", inter, pa.intersection(pb).area),
                                   ("differenceAB", ab, pa.difference(pb).area),
                                   ("differenceBA", ba, pb.difference(pa).area),
                                   ("union", union, pa.union(pb).area)):
        if abs(value - reference) > tol:
            reasons.append("%s area %.9g, shapely %.9g" % (name, value, reference))
    return "; ".join(reasons) or None


def check_cut(case):
    a = case["contours"]["A"]
    if not polygon(a).is_valid:
        return "skip"
    op = case["ops"]["cut"]
    if not op["result"]:
        return None
    for i, c in enumerate(op["contours"]):
        problem = region_problem(c, "cut region %d" % i)
        if problem:
            return problem
    total = sum(c["area"] for c in op["contours"])
    if abs(total - a["area"]) > IDENTITY * a["area"]:
        return "cut regions add up to %.12g, contour %.12g" % (total, a["area"])
    return None


def check_rect(case):
    a = case["contours"]["A"]
    op = case["ops"]["rect"]
    pieces = [polygon(c) for c in op["contours"]]
    whole = polygon(a)
    if not pieces and abs(whole.area - whole.minimum_rotated_rectangle.area) < 1e-9:
        return None  # a rectangle admits no split and adds nothing
    for i, c in enumerate(op["contours"]):
        if len(c["entities"]) != 4 or any(e[0] != 4 for e in c["entities"]):
            return "piece %d is not four lines" % i
        p = pieces[i]
        if abs(p.area - p.minimum_rotated_rectangle.area) > 1e-9:
            return "piece %d is not a rectangle" % i
    if abs(sum(p.area for p in pieces) - a["area"]) > 1e-9:
        return "pieces add up to %.12g, polygon %.12g" % (sum(p.area for p in pieces), a["area"])
    for i in range(len(pieces)):
        for j in range(i + 1, len(pieces)):
            if pieces[i].intersection(pieces[j]).area > 1e-9:
                return "pieces %d and %d overlap" % (i, j)
    if unary_union(pieces).symmetric_difference(polygon(a)).area > 1e-9:
        return "pieces do not cover the polygon"
    return None


def check_neck(case):
    a = case["contours"]["A"]
    if not polygon(a).is_valid:
        return "skip"
    op = case["ops"]["neck"]
    if not op["result"]:
        return None
    first, second = op["contours"]
    for c, name in ((first, "first"), (second, "second")):
        problem = region_problem(c, name)
        if problem:
            return problem
    if abs(first["area"] + second["area"] - a["area"]) > IDENTITY * a["area"]:
        return "halves add up to %.12g, contour %.12g" % (first["area"] + second["area"], a["area"])
    bridge = first["entities"][-1]
    s, t = ends(bridge)
    if bridge[0] != 4 or math.dist(s, t) > case["d"] + 1e-9:
        return "bridge of length %.9g for d %.9g" % (math.dist(s, t), case["d"])
    return None


def check_waste(case):
    a = case["contours"]["A"]
    op = case["ops"]["waste"]
    x0, y0, x1, y1 = case["box"]
    expected = (x1 - x0) * (y1 - y0) - a["area"]
    if not op["result"]:
        return None if abs(expected) < 1e-9 else "no waste regions, expected area %.9g" % expected
    for i, c in enumerate(op["contours"]):
        problem = region_problem(c, "waste region %d" % i)
        if problem:
            return problem
    total = sum(c["area"] for c in op["contours"])
    if abs(total - expected) > 1e-9 * (x1 - x0) * (y1 - y0):
        return "waste regions add up to %.12g, box less profile %.12g" % (total, expected)
    return None


def swept(b, v):
    """What B covers moving along v, as the union of B, B moved and the band of every side."""
    pts = list(b.exterior.coords)
    moved = [(x + v[0], y + v[1]) for x, y in pts]
    bands = [Polygon([pts[i], pts[i + 1], moved[i + 1], moved[i]]).buffer(0) for i in range(len(pts) - 1)]
    return unary_union([b, Polygon(moved)] + bands)


def tangent(e, at_start):
    kind, g = e
    if kind == 4:
        return (g[2] - g[0], g[3] - g[1])
    angle = math.radians(g[3] + (0 if at_start else g[4]))
    sense = 1 if g[4] >= 0 else -1
    return (-math.sin(angle) * sense, math.cos(angle) * sense)


def connector_near_tangent(a, split):
    """A strip's connectors run along the move from the points where A was cut; the boolean
    operations are not defined where such a connector runs nearly along A's outline there."""
    old = vertices(a["entities"])
    entities = split["entities"]
    for i, e in enumerate(entities):
        start = ends(e)[0]
        if start is None or any(math.dist(start, v) < 1e-9 for v in old):
            continue
        for t in (tangent(e, True), tangent(entities[i - 1], False)):
            n = math.hypot(*t)
            if n > 0 and min(abs(t[0]), abs(t[1])) / n < NEAR:
                return True
    return False


def check_sweep(case):
    a, b = case["contours"]["A"], case["contours"]["B"]
    pa, pb = polygon(a), polygon(b)
    if not pa.is_valid or not pb.is_valid or connector_near_tangent(a, case["contours"]["Asplit"]):
        return "skip"
    op, covered = case["ops"]["sweep"], case["ops"]["covered"]
    if not op["result"]:
        return None
    d = case["d"]
    tol = area_tolerance(a, b) + 1e-7
    for i, c in enumerate(covered["contours"]):
        problem = region_problem(c, "covered region %d" % i)
        if problem:
            return problem
        pc = polygon(c)
        if pc.difference(pa).area > tol:
            return "covered region %d reaches outside A" % i
        if min(pc.difference(swept(pb, v)).area for v in ((d, 0), (-d, 0), (0, d), (0, -d))) > tol:
            return "covered region %d lies outside every sweep of B" % i
    if pa.intersects(pb):
        return None
    rest = sum(c["area"] for c in op["contours"][: op["count"]])
    inside = sum(c["area"] for c in covered["contours"])
    if abs(rest + inside - a["area"]) > 1e-9 * a["area"]:
        return "covered %.12g and the rest %.12g do not add up to A %.12g" % (inside, rest, a["area"])
    return None


CHECKS = {"bool": check_bool, "cut": check_cut, "rect": check_rect, "neck": check_neck,
          "waste": check_waste, "sweep": check_sweep}


def main():
    text, args = checked.dump_text(sys.argv[1:])
    return checked.judged(args, [text], lambda: judge(text))


def judge(text):
    tally = {}
    failed = 0
    for case in parse(text):
        reason = CHECKS[case["kind"]](case)
        t = tally.setdefault(case["kind"], [0, 0, 0])
        if reason == "skip":
            t[2] += 1
        elif reason is None:
            t[0] += 1
        else:
            t[1] += 1
            failed += 1
            print("%s case %d: %s" % (case["kind"], case["id"], reason))
    for kind, (p, f, s) in sorted(tally.items()):
        print("%s: %d passed, %d failed, %d skipped" % (kind, p, f, s))
    return 1 if failed or not tally or any(t[0] == 0 for t in tally.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
