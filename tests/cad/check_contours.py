#!/usr/bin/python3
"""Drawings made with ezdxf, imported with tarnex-tool and read back. Every closed contour the part
stores closes, runs counter-clockwise and turns once, and its stored area is the area of what it
stores; the areas of the outline and its holes, and the part's net area, are those that shapely
finds in ezdxf's reading of the drawing, within what the clean-up may move the contour. Round
holes drawn as polygons of many short lines, as other CAD programs write them, come from a fixed
seed. Skips (77) without ezdxf or shapely.

check_contours.py TARNEX_TOOL
"""
import math
import os
import random
import subprocess
import sys
import tempfile

try:
    import ezdxf
    from ezdxf import path as ezpath
    from shapely.geometry import LineString, Polygon
    from shapely.ops import polygonize, unary_union
except ImportError:
    print("ezdxf or shapely is not installed: python3-ezdxf, python3-shapely; skipped")
    sys.exit(77)

LINE, CW, CCW = 1, 2, 3


def d_shape(msp, x, y, r, line_forward, arc_below):
    """A half disc of radius r on the chord from (x, y) to (x + 2r, y): one line and one arc, each
    way round, the arc below or above the chord."""
    a, b = (x, y), (x + 2 * r, y)
    msp.add_line(a, b) if line_forward else msp.add_line(b, a)
    msp.add_arc((x + r, y), r, 180, 360) if arc_below else msp.add_arc((x + r, y), r, 0, 180)


def cases():
    """(name, builder) pairs; each builder draws on a new modelspace."""
    out = []
    for line_forward in (True, False):
        for arc_below in (True, False):
            tag = "line-%s-arc-%s" % ("ab" if line_forward else "ba", "below" if arc_below else "above")
            # Off the origin, so that a chord walked the wrong way changes the area.
            out.append(("outline-" + tag, lambda m, lf=line_forward, ab=arc_below: d_shape(m, 3, 7, 2, lf, ab)))

            def hole(m, lf=line_forward, ab=arc_below):
                m.add_lwpolyline([(0, 0), (20, 0), (20, 20), (0, 20)], close=True)
                d_shape(m, 5, 9, 3, lf, ab)

            out.append(("hole-" + tag, hole))

    # A major arc closed by its chord, and a circle of two half arcs.
    def major(m):
        m.add_arc((5, 5), 2, 60, 0)
        m.add_line((7, 5), (6, 5 + math.sqrt(3)))

    def halves(m):
        m.add_lwpolyline([(-10, -10), (10, -10), (10, 10), (-10, 10)], close=True)
        m.add_arc((1, 2), 1.5, 90, 270)
        m.add_arc((1, 2), 1.5, 270, 90)

    out += [("major-arc-and-chord", major), ("circle-of-two-arcs", halves)]

    # Polygons of 24 to 72 lines, which the clean-up joins into arcs; each also with the lead
    # placed by the sequencer, which moves the contour's start.
    rnd = random.Random(7)
    for k in range(24):
        n, r, phase = rnd.randint(24, 72), rnd.uniform(0.05, 3), rnd.uniform(0, 2 * math.pi)
        pts = [(r * math.cos(phase + 2 * math.pi * i / n), r * math.sin(phase + 2 * math.pi * i / n)) for i in range(n)]

        def polygon(m, pts=pts):
            m.add_lwpolyline([(-10, -10), (10, -10), (10, 10), (-10, 10)], close=True)
            m.add_lwpolyline(pts, close=True)

        out.append(("polygon-%d-of-%d" % (k, n), polygon))
        out.append(("polygon-%d-of-%d-sequenced" % (k, n), polygon))
    return out


# What the clean-up may move a contour: its tolerance, inches.
CLEANUP_TOLERANCE = 0.002


def dump(tool, part):
    out = subprocess.run([tool, "dump", part], capture_output=True, text=True, check=True).stdout
    return dict(line.split(" = ", 1) for line in out.splitlines() if " = " in line)


def stored_contours(d):
    """The closed contours of a dumped part: (prefix, start, elements) with elements (G, x, y, cx, cy)."""
    prefixes = ["Outline"] + sorted({k.split("/")[0] for k in d if k.startswith("Features[")})
    out = []
    for p in prefixes:
        if p + "/Start" not in d or d.get(p + "/Open") != "0":
            continue
        start = tuple(map(float, d[p + "/Start"].split()))
        elements = []
        i = 0
        while "%s/VectorList[%d]/G" % (p, i) in d:
            q = "%s/VectorList[%d]/" % (p, i)
            g = int(d[q + "G"])
            x, y = float(d[q + "X"]), float(d[q + "Y"])
            cx, cy = (float(d[q + "CX"]), float(d[q + "CY"])) if g in (CW, CCW) else (0.0, 0.0)
            elements.append((g, x, y, cx, cy))
            i += 1
        out.append((p, start, elements))
    return out


def sweep(g, sx, sy, x, y, cx, cy):
    a0 = math.atan2(sy - cy, sx - cx)
    a1 = math.atan2(y - cy, x - cx)
    s = (a1 - a0) % (2 * math.pi) if g == CCW else -((a0 - a1) % (2 * math.pi))
    if abs(s) < 1e-9:  # a whole circle
        s = 2 * math.pi if g == CCW else -2 * math.pi
    return s


def turning(start, elements):
    """The turns of a stored contour: its arcs' sweeps and the angles at its corners, in turns."""
    def directions(g, sx, sy, x, y, cx, cy):
        if g in (CW, CCW):
            s = 1 if g == CCW else -1
            return (math.atan2(sy - cy, sx - cx) + s * math.pi / 2, math.atan2(y - cy, x - cx) + s * math.pi / 2)
        a = math.atan2(y - sy, x - sx)
        return a, a

    total = 0.0
    sx, sy = start
    ends = []
    for g, x, y, cx, cy in elements:
        if g in (CW, CCW):
            total += sweep(g, sx, sy, x, y, cx, cy)
        ends.append(directions(g, sx, sy, x, y, cx, cy))
        sx, sy = x, y
    for (_, out_dir), (in_dir, _) in zip(ends, ends[1:] + ends[:1]):
        total += (in_dir - out_dir + math.pi) % (2 * math.pi) - math.pi
    return total / (2 * math.pi)


def signed_area(start, elements):
    """The exact signed area of a stored contour of lines and arcs (positive counter-clockwise)."""
    area = 0.0
    sx, sy = start
    for g, x, y, cx, cy in elements:
        area += (sx * y - x * sy) / 2
        if g in (CW, CCW):
            r = math.hypot(sx - cx, sy - cy)
            s = sweep(g, sx, sy, x, y, cx, cy)
            area += r * r / 2 * (s - math.sin(s))
        sx, sy = x, y
    return area


def source_loops(doc):
    """The closed loops of the drawing as shapely sees ezdxf's curves: exterior areas, largest first."""
    lines = []

    def add(e):
        t = e.dxftype()
        if t == "LWPOLYLINE":
            for v in e.virtual_entities():
                add(v)
            return
        if t == "LINE":
            pts = [e.dxf.start, e.dxf.end]
        elif t in ("ARC", "CIRCLE"):
            pts = list(e.flattening(1e-6))  # points on the circle itself
        else:
            pts = list(ezpath.make_path(e).flattening(1e-6))
        # Rounded, so that ends that meet in the drawing meet in shapely too.
        lines.append(LineString([(round(v.x, 6), round(v.y, 6)) for v in pts]))

    for e in doc.modelspace():
        add(e)
    faces = polygonize(unary_union(lines))
    return sorted((Polygon(f.exterior).area for f in faces), reverse=True)


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, build in cases():
            doc = ezdxf.new("R2000")
            build(doc.modelspace())
            dxf = os.path.join(work, name + ".dxf")
            part = os.path.join(work, name + ".prt")
            doc.saveas(dxf)
            order = "0" if name.endswith("-sequenced") else "1"
            subprocess.run([tool, "import", dxf, part, "--units", "inch", "--drawing-order", order, "--cleanup", "1"],
                           check=True)
            d = dump(tool, part)
            theirs = source_loops(ezdxf.readfile(dxf))
            ours = []
            slack = []
            for prefix, start, elements in stored_contours(d):
                exact = signed_area(start, elements)
                end = elements[-1][1:3] if elements else start
                if math.dist(end, start) > 1e-4:
                    failures.append("%s %s: ends at %s, not at its start %s" % (name, prefix, end, start))
                turns = turning(start, elements)
                if abs(turns - 1) > 1e-3:
                    failures.append("%s %s: turns %.3f times" % (name, prefix, turns))
                length = float(d[prefix + "/CutLength"])
                slack.append(length * CLEANUP_TOLERANCE)
                stored = float(d[prefix + "/Area"])
                if exact <= 0:
                    failures.append("%s %s: runs clockwise (area %.5f)" % (name, prefix, exact))
                if abs(stored - abs(exact)) > 1e-3 * max(1.0, abs(exact)):
                    failures.append("%s %s: stored area %.5f, its contour %.5f" % (name, prefix, stored, exact))
                ours.append(abs(exact))
            ours.sort(reverse=True)
            near = max(slack + [0.0])
            if len(ours) != len(theirs) or any(abs(a - b) > near + 1e-3 * max(1.0, b) for a, b in zip(ours, theirs)):
                failures.append("%s: areas %s, shapely %s" % (name, ["%.4f" % a for a in ours], ["%.4f" % a for a in theirs]))
            if not theirs:
                failures.append("%s: shapely finds no closed loop" % name)
                continue
            net = theirs[0] - sum(theirs[1:])
            if abs(float(d["Area"]) - net) > sum(slack) + 1e-3 * max(1.0, net):
                failures.append("%s: part area %s, shapely %.4f" % (name, d["Area"], net))
    for line in failures:
        print(line)
    print("contours: %d drawings, %d failures" % (len(cases()), len(failures)))
    sys.exit(1 if failures else 0)


main()
