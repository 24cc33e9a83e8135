#!/usr/bin/python3
"""Drawings made with ezdxf, imported with tarnex-tool and read back. Every closed contour the part
stores closes, runs counter-clockwise and turns once, and its stored area and cut length are those
of what it stores; the areas of the outline and its holes, and the part's net area, are those that
shapely finds in ezdxf's reading of the drawing, within what the clean-up may move the contour, and
each stored contour lies within its tolerance of its loop in the drawing and the loop within it of
the contour: "CAD Clean Up Tolerance" for a loop of lines and arcs, the part's arc tolerance ("CAD
Arc Tolerance New") or the fit accuracy of splines and ellipses ("Conversion accuracy"), whichever
is larger, for one along a spline or an ellipse. The part exported by tarnex-tool and read
by ezdxf holds its outline and holes, their areas and lengths within 0.1 %. Drawings written as other CAD programs write them come from a fixed
seed: round holes as polygons of many short lines, outlines as polylines with bulges, closed
splines through fit points, and R12 drawings whose holes are placed through blocks. Skips (77)
without ezdxf, shapely or numpy.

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
    import numpy
    from ezdxf import path as ezpath
    from shapely.affinity import scale, translate
    from shapely.geometry import LineString, Polygon
    from shapely.ops import polygonize, unary_union
except ImportError:
    print("ezdxf, shapely or numpy is not installed: python3-ezdxf, python3-shapely, python3-numpy; skipped")
    sys.exit(77)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import checked  # noqa: E402

# Fixed dates and identifiers in the drawings written here, so that the same drawing is the same
# bytes in every run and a judgement made before is found again.
ezdxf.options.write_fixed_meta_data_for_testing = True

LINE, CW, CCW = 1, 2, 3


def d_shape(msp, x, y, r, line_forward, arc_below):
    """A half disc of radius r on the chord from (x, y) to (x + 2r, y): one line and one arc, each
    way round, the arc below or above the chord."""
    a, b = (x, y), (x + 2 * r, y)
    msp.add_line(a, b) if line_forward else msp.add_line(b, a)
    msp.add_arc((x + r, y), r, 180, 360) if arc_below else msp.add_arc((x + r, y), r, 0, 180)


def bulge_outline(rnd):
    """A plate with rounded corners and a slot, both as LWPOLYLINE with bulges."""
    w, h, r = rnd.uniform(4, 12), rnd.uniform(3, 8), rnd.uniform(0.2, 1.5)
    q = math.tan(math.pi / 8)  # the bulge of a quarter arc
    corners = [(r, 0, 0), (w - r, 0, q), (w, r, 0), (w, h - r, q), (w - r, h, 0), (r, h, q), (0, h - r, 0), (0, r, q)]
    sx, sy, sl, sr = rnd.uniform(1, w / 3), rnd.uniform(1, h - 1), rnd.uniform(0.5, w / 3), rnd.uniform(0.1, 0.4)
    slot = [(sx, sy - sr, 0), (sx + sl, sy - sr, 1), (sx + sl, sy + sr, 0), (sx, sy + sr, 1)]

    def build(m):
        m.add_lwpolyline([(x, y, 0, 0, b) for x, y, b in corners], format="xyseb", close=True)
        m.add_lwpolyline([(x, y, 0, 0, b) for x, y, b in slot], format="xyseb", close=True)

    return build


def closed_spline(rnd):
    """A plate with a small closed spline hole: fit points round a wobbly circle, with the control
    points a CAD program stores beside them."""
    n, r, cx, cy = rnd.randint(5, 12), rnd.uniform(0.1, 1.5), rnd.uniform(-5, 5), rnd.uniform(-5, 5)
    wobble = [rnd.uniform(0.85, 1.15) for _ in range(n)]
    fit = [(cx + r * k * math.cos(2 * math.pi * i / n), cy + r * k * math.sin(2 * math.pi * i / n)) for i, k in enumerate(wobble)]
    fit.append(fit[0])
    # One tangent at the seam, so that the closed curve runs on smoothly through its first point.
    tangent = (fit[1][0] - fit[-2][0], fit[1][1] - fit[-2][1])

    def build(m):
        m.add_lwpolyline([(-10, -10), (10, -10), (10, 10), (-10, 10)], close=True)
        e = m.add_cad_spline_control_frame(fit, tangents=[tangent, tangent])
        e.closed = True

    return build


def r12_blocks(rnd):
    """An R12 drawing: a hole of a polyline with bulges and a circle, in a block placed turned,
    scaled and mirrored inside a polyline outline."""
    def build(m):
        doc = m.doc
        block = doc.blocks.new("HOLE")
        p = block.add_polyline2d([(0, 0), (1, 0), (1, 0.5), (0, 0.5)], close=True)
        for v, b in zip(p.vertices, (0, 0.4, 0, -0.25)):
            v.dxf.bulge = b
        block.add_circle((0.5, -0.6), 0.2)
        m.add_polyline2d([(-1, -1), (21, -1), (21, 21), (-1, 21)], close=True)
        for i in range(4):
            x, y = 2 + 5 * i, rnd.uniform(3, 17)
            attribs = {"rotation": rnd.uniform(0, 360), "xscale": rnd.uniform(0.5, 2)}
            attribs["yscale"] = attribs["xscale"]
            if i % 2:
                attribs["xscale"] = -attribs["xscale"]
            m.add_blockref("HOLE", (x, y), dxfattribs=attribs)

    return build


def cases():
    """(name, DXF version, builder) triples; each builder draws on a new modelspace."""
    out = []
    for line_forward in (True, False):
        for arc_below in (True, False):
            tag = "line-%s-arc-%s" % ("ab" if line_forward else "ba", "below" if arc_below else "above")
            # Off the origin, so that a chord walked the wrong way changes the area.
            out.append(("outline-" + tag, "R2000", lambda m, lf=line_forward, ab=arc_below: d_shape(m, 3, 7, 2, lf, ab)))

            def hole(m, lf=line_forward, ab=arc_below):
                m.add_lwpolyline([(0, 0), (20, 0), (20, 20), (0, 20)], close=True)
                d_shape(m, 5, 9, 3, lf, ab)

            out.append(("hole-" + tag, "R2000", hole))

    # A major arc closed by its chord, and a circle of two half arcs.
    def major(m):
        m.add_arc((5, 5), 2, 60, 0)
        m.add_line((7, 5), (6, 5 + math.sqrt(3)))

    def halves(m):
        m.add_lwpolyline([(-10, -10), (10, -10), (10, 10), (-10, 10)], close=True)
        m.add_arc((1, 2), 1.5, 90, 270)
        m.add_arc((1, 2), 1.5, 270, 90)

    out += [("major-arc-and-chord", "R2000", major), ("circle-of-two-arcs", "R2000", halves)]

    # Polygons of 24 to 72 lines, which the clean-up joins into arcs; each also with the lead
    # placed by the sequencer, which moves the contour's start.
    rnd = random.Random(7)
    for k in range(24):
        n, r, phase = rnd.randint(24, 72), rnd.uniform(0.05, 3), rnd.uniform(0, 2 * math.pi)
        pts = [(r * math.cos(phase + 2 * math.pi * i / n), r * math.sin(phase + 2 * math.pi * i / n)) for i in range(n)]

        def polygon(m, pts=pts):
            m.add_lwpolyline([(-10, -10), (10, -10), (10, 10), (-10, 10)], close=True)
            m.add_lwpolyline(pts, close=True)

        out.append(("polygon-%d-of-%d" % (k, n), "R2000", polygon))
        out.append(("polygon-%d-of-%d-sequenced" % (k, n), "R2000", polygon))
    for k in range(6):
        out.append(("bulges-%d" % k, "R2000", bulge_outline(rnd)))
        out.append(("spline-%d" % k, "R2000", closed_spline(rnd)))
        out.append(("r12-blocks-%d" % k, "R12", r12_blocks(rnd)))
    return out


# What the clean-up may move a contour of lines and arcs whose ends it joins: "CAD Clean Up
# Tolerance", inches.
CLEANUP_TOLERANCE = 0.002
# How far a contour fitted to a curve (a spline, an ellipse) may stray from it: the part's arc
# tolerance, "CAD Arc Tolerance New", unless the configuration's "Conversion accuracy", by which
# the reader fits arcs to such a curve, allows more (both inches, by default).
ARC_TOLERANCE = 0.003
FIT_ACCURACY = 0.005
CURVE_TOLERANCE = max(ARC_TOLERANCE, FIT_ACCURACY)
# How far an export read back may differ from the part: areas and lengths, as a fraction.
EXPORT_SHARE = 0.001


def dump(tool, part):
    return dump_values(subprocess.run([tool, "dump", part], capture_output=True, text=True, check=True).stdout)


def dump_values(out):
    return dict(line.split(" = ", 1) for line in out.splitlines() if " = " in line)


def judged_dump(out):
    """The dump as the checks judge it: without the drawing's name and date, which they do not read
    and which name the temporary drawing and the time it was written."""
    return "\n".join(line for line in out.splitlines() if not line.startswith(("CadFile = ", "CadDate = ")))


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


def contour_points(start, elements, step=0.004):
    """Points along a stored contour, no further apart than step along it."""
    pts = [start]
    sx, sy = start
    for g, x, y, cx, cy in elements:
        if g in (CW, CCW):
            r = math.hypot(sx - cx, sy - cy)
            s = sweep(g, sx, sy, x, y, cx, cy)
            a0 = math.atan2(sy - cy, sx - cx)
            n = max(1, int(abs(s) * r / step))
            pts += [(cx + r * math.cos(a0 + s * i / n), cy + r * math.sin(a0 + s * i / n)) for i in range(1, n + 1)]
        else:
            n = max(1, int(math.dist((sx, sy), (x, y)) / step))
            pts += [(sx + (x - sx) * i / n, sy + (y - sy) * i / n) for i in range(1, n + 1)]
        sx, sy = x, y
    return pts


def contour_length(start, elements):
    length = 0.0
    sx, sy = start
    for g, x, y, cx, cy in elements:
        if g in (CW, CCW):
            length += abs(sweep(g, sx, sy, x, y, cx, cy)) * math.hypot(sx - cx, sy - cy)
        else:
            length += math.dist((sx, sy), (x, y))
        sx, sy = x, y
    return length


def densified(coords, step=0.004):
    """The points of a polyline with points added, no further apart than step."""
    pts = []
    for a, b in zip(coords, coords[1:]):
        n = max(1, int(math.dist(a, b) / step))
        pts += [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n)]
    return pts + [coords[-1]]


def from_polyline(points, coords):
    """The largest distance of the points from a polyline, exactly, by numpy."""
    a = numpy.asarray(coords[:-1], dtype=float)[None, :, :]
    ab = numpy.asarray(coords[1:], dtype=float)[None, :, :] - a
    ab2 = numpy.maximum((ab * ab).sum(axis=2), 1e-30)
    worst = 0.0
    pts = numpy.asarray(points, dtype=float)
    # In pieces, so that a long contour beside a fine loop needs little memory.
    for i in range(0, len(pts), max(1, 2_000_000 // a.shape[1])):
        p = pts[i:i + max(1, 2_000_000 // a.shape[1]), None, :]
        t = numpy.clip(((p - a) * ab).sum(axis=2) / ab2, 0, 1)
        worst = max(worst, float(numpy.sqrt((((a + t[:, :, None] * ab) - p) ** 2).sum(axis=2).min(axis=1)).max()))
    return worst


def from_contour(points, start, elements):
    """The largest distance of the points from a stored contour of lines and arcs, exactly."""
    p = numpy.asarray(points, dtype=float)
    best = numpy.full(len(p), numpy.inf)
    sx, sy = start
    for g, x, y, cx, cy in elements:
        ends = numpy.minimum(numpy.hypot(p[:, 0] - sx, p[:, 1] - sy), numpy.hypot(p[:, 0] - x, p[:, 1] - y))
        if g in (CW, CCW):
            r = math.hypot(sx - cx, sy - cy)
            s = sweep(g, sx, sy, x, y, cx, cy)
            a0 = math.atan2(sy - cy, sx - cx)
            # Where a point's angle lies within the sweep its distance is the one from the circle.
            ang = numpy.arctan2(p[:, 1] - cy, p[:, 0] - cx)
            along = (ang - a0) % (2 * math.pi) if s > 0 else (a0 - ang) % (2 * math.pi)
            inside = along <= abs(s) + 1e-12
            d = numpy.where(inside, numpy.abs(numpy.hypot(p[:, 0] - cx, p[:, 1] - cy) - r), ends)
        else:
            d = numpy.minimum(ends, 0 if (sx, sy) == (x, y) else from_segment(p, (sx, sy), (x, y)))
        best = numpy.minimum(best, d)
        sx, sy = x, y
    return float(best.max())


def from_segment(p, a, b):
    ab = numpy.subtract(b, a)
    t = numpy.clip(((p - a) * ab).sum(axis=1) / (ab * ab).sum(), 0, 1)
    return numpy.hypot(*(numpy.asarray(a) + t[:, None] * ab - p).T)


def source_loops(doc, skip_layers=(), join=0.0):
    """The closed loops of the drawing as shapely sees ezdxf's curves, blocks placed, largest first,
    each with how far a contour may keep from it: the clean-up's tolerance for a loop of lines and
    arcs, CURVE_TOLERANCE for one that runs along a fitted curve. Ends closer than join meet."""
    lines = []
    curves = []

    def add(e):
        t = e.dxftype()
        if t in ("LWPOLYLINE", "POLYLINE"):
            for v in e.virtual_entities():
                add(v)
            return
        if t == "LINE":
            pts = [e.dxf.start, e.dxf.end]
        elif t in ("ARC", "CIRCLE"):
            pts = list(e.flattening(1e-5))  # points on the circle itself
        else:
            pts = list(ezpath.make_path(e).flattening(1e-5))
        # Rounded, so that ends that meet in the drawing meet in shapely too.
        line = LineString([(round(v.x, 6), round(v.y, 6)) for v in pts])
        lines.append(line)
        if t not in ("LINE", "ARC", "CIRCLE"):
            curves.append(line)

    def walk(entities):
        for e in entities:
            if e.dxftype() == "INSERT":
                walk(e.virtual_entities())
            elif e.dxftype() not in ("TEXT", "MTEXT") and e.dxf.layer not in skip_layers:
                add(e)

    walk(doc.modelspace())
    if join > 0:
        # Each end moved onto the first end found near it: an export's ends meet only within the
        # single precision of the part's numbers.
        ends = []

        def meet(p):
            for q in ends:
                if math.dist(p, q) < join:
                    return q
            ends.append(p)
            return p

        joined = [LineString([meet(line.coords[0])] + list(line.coords[1:-1]) + [meet(line.coords[-1])])
                  for line in lines]
        curves = [joined[lines.index(c)] for c in curves]
        lines = joined
    faces = polygonize(unary_union(lines))
    rings = sorted((Polygon(f.exterior) for f in faces), key=lambda f: -f.area)
    return [(r, CURVE_TOLERANCE if any(r.exterior.distance(c) < 1e-6 for c in curves) else CLEANUP_TOLERANCE)
            for r in rings]


def source_rings(doc):
    """The closed loops of the drawing as shapely sees ezdxf's curves, blocks placed, largest first."""
    return [r for r, _ in source_loops(doc)]


def export(tool, part):
    """`tarnex-tool export` of the part beside it: the export's path and its bytes, None when it
    failed, and the run."""
    out = part + ".export.dxf"
    run = subprocess.run([tool, "export", part, out], capture_output=True, text=True)
    if run.returncode != 0:
        return out, None, run
    with open(out, "rb") as f:
        return out, f.read(), run


def export_failures(name, exported, d):
    """What is wrong with the export of a dumped part (export's answer), read by ezdxf: it holds the
    part's own outline and holes, each of the stored contour's area and cut length within
    EXPORT_SHARE, the part's net area so, and each loop lies where its contour does."""
    out, data, run = exported
    if data is None:
        return ["%s: export failed: %s" % (name, run.stderr.strip())]
    doc = ezdxf.readfile(out)
    # The export declares its unit; the part's numbers are inches.
    factor = ezdxf.units.conversion_factor(doc.units or ezdxf.units.IN, ezdxf.units.IN)
    rings = [scale(r, factor, factor, origin=(0, 0)) for r, _ in source_loops(doc, ("LEADENTS",), 1e-4)]
    contours = sorted(stored_contours(d), key=lambda c: -float(d[c[0] + "/Area"]))
    if len(rings) != len(contours):
        return ["%s: the export holds %d loops, the part %d contours" % (name, len(rings), len(contours))]
    failures = []
    left = list(rings)
    for prefix, start, elements in contours:
        # Its loop: the one of the export nearest its points, of those not yet taken.
        coarse = contour_points(start, elements, 0.05)
        ring = min(left, key=lambda r: from_polyline(coarse, list(r.exterior.coords)))
        left.remove(ring)
        area, length = float(d[prefix + "/Area"]), float(d[prefix + "/CutLength"])
        if abs(ring.area - area) > EXPORT_SHARE * area or abs(ring.exterior.length - length) > EXPORT_SHARE * length:
            failures.append("%s %s: exported area %.5f, length %.5f; the part's %.5f, %.5f"
                            % (name, prefix, ring.area, ring.exterior.length, area, length))
        # Where it lies: within the share of its own size of the contour, both ways.
        size = math.hypot(ring.bounds[2] - ring.bounds[0], ring.bounds[3] - ring.bounds[1])
        coords = list(ring.exterior.coords)
        gap = max(from_polyline(contour_points(start, elements, 0.01), coords),
                  from_contour(densified(coords, 0.01), start, elements))
        if gap > EXPORT_SHARE * size:
            failures.append("%s %s: the exported loop lies %.5f from the contour" % (name, prefix, gap))
    net = rings[0].area - sum(r.area for r in rings[1:])
    if abs(net - float(d["Area"])) > EXPORT_SHARE * net:
        failures.append("%s: exported net area %.5f, the part's %s" % (name, net, d["Area"]))
    return failures


def part_failures(name, d, loops):
    """What is wrong with a dumped part against the drawing's loops (shapely polygons, largest
    first, in inches, each with its tolerance, as source_loops gives them): each stored contour
    closes, turns once, runs counter-clockwise, stores its own area and length, and lies within the
    tolerance of its loop and the loop within it of the contour; the areas are shapely's."""
    failures = []
    rings = [r for r, _ in loops]
    theirs = [r.area for r in rings]
    contours = stored_contours(d)
    if rings:
        # The part lies where the corner of its outline's box in the drawing is at the origin.
        x0, y0 = rings[0].bounds[:2]
        rings = [translate(r, -x0, -y0) for r in rings]
    ring_points = [densified(r.exterior.coords) for r in rings]
    matched = set()
    ours = []
    slack = []
    for prefix, start, elements in contours:
        exact = signed_area(start, elements)
        end = elements[-1][1:3] if elements else start
        if math.dist(end, start) > 1e-4:
            failures.append("%s %s: ends at %s, not at its start %s" % (name, prefix, end, start))
        turns = turning(start, elements)
        if abs(turns - 1) > 1e-3:
            failures.append("%s %s: turns %.3f times" % (name, prefix, turns))
        length = float(d[prefix + "/CutLength"])
        slack.append(length * CLEANUP_TOLERANCE)
        if abs(length - contour_length(start, elements)) > 1e-4 * max(1.0, length):
            failures.append("%s %s: stored cut length %.5f, its contour %.5f"
                            % (name, prefix, length, contour_length(start, elements)))
        # The loop of the drawing this contour fits: the nearest one, each way within the accuracy.
        if rings:
            coarse = contour_points(start, elements, 0.05)
            k = min(range(len(rings)), key=lambda i: from_polyline(coarse, list(rings[i].exterior.coords)))
            matched.add(k)
            away = from_polyline(contour_points(start, elements), list(rings[k].exterior.coords))
            back = from_contour(ring_points[k], start, elements)
            if max(away, back) > loops[k][1]:
                failures.append("%s %s: strays %.5f from its loop, the loop %.5f from it (%.4f allowed)"
                                % (name, prefix, away, back, loops[k][1]))
        stored = float(d[prefix + "/Area"])
        if exact <= 0:
            failures.append("%s %s: runs clockwise (area %.5f)" % (name, prefix, exact))
        if abs(stored - abs(exact)) > 1e-3 * max(1.0, abs(exact)):
            failures.append("%s %s: stored area %.5f, its contour %.5f" % (name, prefix, stored, exact))
        ours.append(abs(exact))
    ours.sort(reverse=True)
    if len(matched) != len(rings):
        failures.append("%s: %d of %d loops of the drawing have a contour" % (name, len(matched), len(rings)))
    near = max(slack + [0.0])
    if len(ours) != len(theirs) or any(abs(a - b) > near + 1e-3 * max(1.0, b) for a, b in zip(ours, theirs)):
        failures.append("%s: areas %s, shapely %s" % (name, ["%.4f" % a for a in ours], ["%.4f" % a for a in theirs]))
    if not theirs:
        failures.append("%s: shapely finds no closed loop" % name)
        return failures
    net = theirs[0] - sum(theirs[1:])
    if abs(float(d["Area"]) - net) > sum(slack) + 1e-3 * max(1.0, net):
        failures.append("%s: part area %s, shapely %.4f" % (name, d["Area"], net))
    return failures


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, version, build in cases():
            doc = ezdxf.new(version)
            build(doc.modelspace())
            dxf = os.path.join(work, name + ".dxf")
            part = os.path.join(work, name + ".prt")
            doc.saveas(dxf)
            order = "0" if name.endswith("-sequenced") else "1"
            options = ["--units", "inch", "--drawing-order", order, "--cleanup", "1"]
            subprocess.run([tool, "import", dxf, part] + options, check=True)
            out = subprocess.run([tool, "dump", part], capture_output=True, text=True, check=True).stdout
            exported = export(tool, part)
            with open(dxf, "rb") as f:
                k = checked.key(options, f.read(), judged_dump(out), exported[1])
            if checked.before(k):
                continue
            d = dump_values(out)
            found = part_failures(name, d, source_loops(ezdxf.readfile(dxf))) + export_failures(name, exported, d)
            if not found:
                checked.passed(k)
            failures += found
    for line in failures:
        print(line)
    print("contours: %d drawings, %d failures" % (len(cases()), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
