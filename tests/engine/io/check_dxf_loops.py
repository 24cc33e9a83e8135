#!/usr/bin/env python3
"""Checks that the engine's DXF reader finds the loops ezdxf finds in every committed drawing.

For each drawing, ezdxf reads the entities (inserts expanded with their transforms), sorts them
into the engine's ten layer categories, chains each category greedily in list order (1e-4 on x
and on y) and works out each loop's area exactly, arcs and bulges as circular segments. The
engine's reader is asked through "tarnex-tool dump engine FILE dxf". Both must give the same
loops per category: closed or open, entity count, area to 1e-6.

usage: check_dxf_loops.py TARNEX_TOOL DRAWING..."""

import math
import subprocess
import sys

import ezdxf

TOL = 1e-4


def category(layer):
    if layer.startswith("0"):
        return 0
    for prefix, c in (("HOLE", 1), ("PUNCH", 2), ("LEADENT", 3)):
        if layer.startswith(prefix):
            return c
    if len(layer) == 2 and layer[0] == "Q" and layer[1] in "012345":
        return 4 + int(layer[1])
    return 0


def same(a, b):
    return abs(a[0] - b[0]) <= TOL and abs(a[1] - b[1]) <= TOL


class Item:
    """One entity as a run of segments (start, end, signed sweep, radius) in drawn order."""

    def __init__(self, kind, segments=None, circle_area=0.0, centre=None, radius=0.0):
        self.kind = kind
        self.segments = segments or []
        self.circle_area = circle_area
        self.centre = centre
        self.radius = radius

    def start(self):
        return self.segments[0][0]

    def end(self):
        return self.segments[-1][1]

    def vertices(self):
        return [s[0] for s in self.segments] + [self.segments[-1][1]]


def bulge_segments(points, bulges, closed):
    pts = list(points)
    bs = list(bulges)
    if closed:
        pts.append(pts[0])
    segs = []
    for i in range(len(pts) - 1):
        b = bs[i] if i < len(bs) else 0.0
        p, q = pts[i], pts[i + 1]
        sweep = 4.0 * math.atan(b)
        chord = math.hypot(q[0] - p[0], q[1] - p[1])
        radius = chord / (2.0 * math.sin(abs(sweep) / 2.0)) if b else 0.0
        segs.append((p, q, sweep, radius))
    return segs


def item_of(e):
    t = e.dxftype()
    ocs = e.ocs()
    flip = e.dxf.hasattr("extrusion") and e.dxf.extrusion.z < 0
    if t == "LINE":
        return Item("line", [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y), 0.0, 0.0)])
    if t == "CIRCLE":
        c = ocs.to_wcs(e.dxf.center)
        return Item("circle", circle_area=math.pi * e.dxf.radius ** 2, centre=(c.x, c.y), radius=e.dxf.radius)
    if t == "ARC":
        s, f = e.start_point, e.end_point
        sweep = math.radians((e.dxf.end_angle - e.dxf.start_angle) % 360.0)
        return Item("arc", [((s.x, s.y), (f.x, f.y), -sweep if flip else sweep, e.dxf.radius)])
    if t == "LWPOLYLINE":
        pts = [(p.x, p.y) for p in ocs.points_to_wcs([ezdxf.math.Vec3(x, y, 0) for x, y in e.get_points("xy")])]
        bulges = [(-b if flip else b) for b in (p[4] for p in e.get_points())]
        return Item("poly", bulge_segments(pts, bulges, e.closed))
    if t == "POLYLINE":
        vs = list(e.vertices)
        pts = [(p.x, p.y) for p in ocs.points_to_wcs([v.dxf.location for v in vs])]
        bulges = [(-v.dxf.bulge if flip else v.dxf.bulge) for v in vs]
        return Item("poly", bulge_segments(pts, bulges, e.is_closed))
    return None


def expand(entity, out):
    if entity.dxftype() == "INSERT":
        for v in entity.virtual_entities():
            expand(v, out)
        return
    item = item_of(entity)
    if item is not None and entity.dxf.hasattr("layer"):
        out.append((category(entity.dxf.layer), item))


def ezdxf_items(path):
    doc = ezdxf.readfile(path)
    direct, inserted = [], []
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            expand(e, inserted)
        else:
            expand(e, direct)
    cats = {}
    for c, item in direct + inserted:
        cats.setdefault(c, []).append(item)
    return cats


def chain(items):
    used = [False] * len(items)
    closed, open_ = [], []
    circles = [i for i, it in enumerate(items) if it.kind == "circle"]
    nc = 0

    def take_circles(limit):
        nonlocal nc
        while nc < len(circles) and circles[nc] < limit:
            used[circles[nc]] = True
            closed.append([items[circles[nc]]])
            nc += 1

    for i, it in enumerate(items):
        if it.kind == "line" and same(it.start(), it.end()):
            used[i] = True
    while True:
        seed = next((i for i, it in enumerate(items) if not used[i] and it.kind != "circle"), None)
        if seed is None:
            break
        used[seed] = True
        loop = [items[seed]]
        start, cur = items[seed].start(), items[seed].end()
        if same(start, cur):
            closed.append(loop)
            continue
        while True:
            found = next((i for i, it in enumerate(items) if not used[i] and it.kind != "circle"
                          and (same(it.start(), cur) or same(it.end(), cur))), None)
            take_circles(found if found is not None else len(items))
            if found is None:
                break
            it = items[found]
            used[found] = True
            loop.append(it)
            cur = it.end() if same(it.start(), cur) else it.start()
        (closed if same(cur, start) else open_).append(loop)
    take_circles(len(items))
    return closed, open_


def area(loop):
    total, path = 0.0, []
    for k, it in enumerate(loop):
        if it.kind == "circle":
            total += it.circle_area
            continue
        segs = it.segments
        if not path:
            nxt = next((o for o in loop[k + 1:] if o.kind != "circle"), None)
            rev = nxt is not None and not (same(it.end(), nxt.start()) or same(it.end(), nxt.end())) and (
                same(it.start(), nxt.start()) or same(it.start(), nxt.end()))
        else:
            rev = not same(it.start(), path[-1]) and same(it.end(), path[-1])
        if rev:
            segs = [(q, p, -s, r) for p, q, s, r in reversed(segs)]
        for p, q, s, r in segs:
            path.append(p)
            path.append(q)
            if s:
                total += r * r / 2.0 * (s - math.sin(s))
    if path:
        path.append(path[0])
        for a, b in zip(path, path[1:]):
            total += (a[0] * b[1] - b[0] * a[1]) / 2.0
    return abs(total)


def engine_loops(tool, path):
    out = subprocess.run([tool, "dump", "engine", path, "dxf"], capture_output=True, text=True, check=True).stdout
    cats = {}
    for line in out.splitlines():
        key, _, value = line.partition(" = ")
        parts = key.split("/")
        if len(parts) == 4 and parts[0] == "category" and parts[2] == "loop":
            words = value.split()
            cats.setdefault(int(parts[1]), []).append((words[0], int(words[2]), float(words[4])))
    return cats


def main():
    tool, paths = sys.argv[1], sys.argv[2:]
    failed = False
    for path in paths:
        expected = {}
        for c, items in ezdxf_items(path).items():
            closed, open_ = chain(items)
            expected[c] = [("closed", len(l), area(l)) for l in closed] + [("open", len(l), area(l)) for l in open_]
        got = engine_loops(tool, path)
        if sorted(expected) != sorted(got):
            print(f"{path}: categories {sorted(got)}, ezdxf finds {sorted(expected)}")
            failed = True
            continue
        for c in expected:
            e, g = sorted(expected[c]), sorted(got[c])
            ok = len(e) == len(g) and all(a[0] == b[0] and a[1] == b[1] and abs(a[2] - b[2]) <= 1e-6
                                          for a, b in zip(e, g))
            if not ok:
                print(f"{path}: category {c}: engine {g}, ezdxf {e}")
                failed = True
        if not failed:
            print(f"{path}: {sum(len(v) for v in got.values())} loops in {len(got)} categories agree")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
