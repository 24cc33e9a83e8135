#!/usr/bin/python3
"""Every sample drawing and shape imported: its net area equals shapely's of its densified contours;
exported as DXF and checked with ezdxf: its audit finds
no error and fixes nothing, and the export imported again exports to the same lines, arcs and
circles within 1e-5 (part coordinates are single precision). Skips (77) without ezdxf.

check_export.py TARNEX_TOOL DRAWINGS_FOLDER
"""
import glob
import math
import os
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed: python3-ezdxf; skipped")
    sys.exit(77)


def run(*args):
    subprocess.run(list(args), check=True, capture_output=True)


def entities(path):
    doc = ezdxf.readfile(path)
    out = []
    # Relative to the drawing's extents: a part's origin is its outline's corner, which the clean-up
    # of the first import may have moved.
    ox, oy = doc.header["$EXTMIN"][0], doc.header["$EXTMIN"][1]
    for e in doc.modelspace():
        t = e.dxftype()
        if e.dxf.layer == "LEADENTS":
            continue
        if t == "LINE":
            a, b = sorted([tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]])
            out.append((t, a[0] - ox, a[1] - oy, b[0] - ox, b[1] - oy, 0, 0))
        elif t == "CIRCLE":
            out.append((t, e.dxf.center.x - ox, e.dxf.center.y - oy, e.dxf.radius, 0, 0, 0))
        elif t == "ARC":
            # By its ends and midpoint: the centre of a flat arc is ill-conditioned.
            s, f = e.start_point, e.end_point
            mid = list(e.vertices([(e.dxf.start_angle + ((e.dxf.end_angle - e.dxf.start_angle) % 360) / 2)]))[0]
            out.append((t, s.x - ox, s.y - oy, f.x - ox, f.y - oy, mid.x - ox, mid.y - oy))
    return sorted(out)


def contours(tool, part):
    """The closed contours of a part file as densified point lists: the outline first."""
    out = subprocess.run([tool, "dump", part], capture_output=True, text=True, check=True).stdout
    d = dict(line.split(" = ", 1) for line in out.splitlines() if " = " in line)
    found = []
    prefixes = ["Outline"] + sorted({k.split("/")[0] for k in d if k.startswith("Features[")})
    for pre in prefixes:
        if d.get(pre + "/Open", "1") != "0" or int(d.get(pre + "/Opt", "0x0"), 16) & 0x5000:
            continue
        vectors = []
        i = 0
        while (pre + "/VectorList[%d]/X" % i) in d:
            g = lambda k: float(d.get(pre + "/VectorList[%d]/%s" % (i, k), "0"))
            vectors.append((int(d[pre + "/VectorList[%d]/G" % i]), g("X"), g("Y"), g("CX"), g("CY")))
            i += 1
        if not vectors:
            continue
        x, y = vectors[-1][1], vectors[-1][2]
        pts = [(x, y)]
        for kind, ex, ey, cx, cy in vectors:
            if kind in (2, 3):
                a0, a1 = math.atan2(y - cy, x - cx), math.atan2(ey - cy, ex - cx)
                sweep = (a1 - a0) % (2 * math.pi) if kind == 3 else -((a0 - a1) % (2 * math.pi))
                if abs(sweep) < 1e-12:
                    sweep = 2 * math.pi if kind == 3 else -2 * math.pi
                r = math.hypot(x - cx, y - cy)
                n = max(8, int(abs(sweep) * r / 0.0005) + 1)
                pts += [(cx + r * math.cos(a0 + sweep * k / n), cy + r * math.sin(a0 + sweep * k / n))
                        for k in range(1, n)]
            pts.append((ex, ey))
            x, y = ex, ey
        found.append((pre, pts, float(d["Area"])))
    return found


def drawing_net_area(path, scale):
    """The net area of a DXF drawing's densified curves: the largest face with its holes."""
    from shapely.geometry import LineString
    from shapely.ops import polygonize, unary_union
    lines = []

    def flat(entities):
        for e in entities:
            if e.dxftype() in ("INSERT", "LWPOLYLINE", "POLYLINE"):
                yield from flat(e.virtual_entities())
            else:
                yield e

    for v in flat(ezdxf.readfile(path).modelspace()):
        # The entities' own flattening: a path's Bezier circles would stray by far more.
        if v.dxftype() == "LINE":
            pts = [(v.dxf.start.x, v.dxf.start.y), (v.dxf.end.x, v.dxf.end.y)]
        elif v.dxftype() in ("ARC", "CIRCLE", "ELLIPSE", "SPLINE"):
            pts = [(q.x, q.y) for q in v.flattening(0.00001)]
            closed = v.dxftype() == "CIRCLE" or (
                v.dxftype() == "ELLIPSE" and abs(abs(v.dxf.end_param - v.dxf.start_param) - 2 * math.pi) < 1e-9)
            if closed and pts and pts[0] != pts[-1]:
                pts.append(pts[0])
        else:
            continue
        if len(pts) > 1:
            lines.append(LineString(pts))
    faces = list(polygonize(unary_union(lines)))
    return max(f.area for f in faces) / (scale * scale) if faces else None


def net_area_failure(tool, part, drawing=None):
    from shapely.geometry import Polygon
    items = contours(tool, part)
    if not items or items[0][0] != "Outline":
        return None
    ours = items[0][2]
    # The part's area is that of the contours it stores.
    area = Polygon(items[0][1]).area - sum(Polygon(pts).area for _, pts, _ in items[1:])
    if abs(area - ours) > 1e-4 * max(1.0, area):
        return "%s: net area %.6f, shapely %.6f" % (part, ours, area)
    if drawing and drawing.endswith(".dxf"):
        # Against the drawing's own curves, from which the clean-up may move a contour by its
        # tolerance (0.002 inches).
        area = drawing_net_area(drawing, units_per_inch(drawing))
        length = sum(math.dist(a, b) for _, pts, _ in items for a, b in zip(pts, pts[1:]))
        if abs(area - ours) > 0.002 * length + 1e-4 * max(1.0, area):
            return "%s: net area %.6f, shapely %.6f of the drawing" % (part, ours, area)
    return None


def units_per_inch(drawing):
    """The drawing's units in an inch as its header declares them; an inch each when it declares
    none (the import says --units inch then)."""
    if drawing.endswith(".igs"):
        return 1.0
    header = ezdxf.readfile(drawing).header
    units = header.get("$INSUNITS", 0)
    if units in (1, 2, 4, 5, 6):
        return ezdxf.units.conversion_factor(ezdxf.units.IN, units)
    return 25.4 if header.get("$MEASUREMENT") == 1 else 1.0


def declares_unit(drawing):
    if drawing.endswith(".igs"):
        return True
    header = ezdxf.readfile(drawing).header
    return header.get("$INSUNITS", 0) != 0 or "$MEASUREMENT" in header


def audit(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    return len(auditor.errors), len(auditor.fixes)


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        parts = []
        sources = {}
        for f in sorted(glob.glob(folder + "/*.dxf") + glob.glob(folder + "/*.igs")):
            # In its declared unit; one that declares none in inches.
            out = os.path.join(work, os.path.basename(f) + ".prt")
            run(tool, "import", f, out, *([] if declares_unit(f) else ["--units", "inch"]), "--drawing-order", "1")
            parts.append(out)
            sources[out] = f
        for n in range(1, 25):
            out = os.path.join(work, "shape%d.prt" % n)
            run(tool, "shape", str(n), out)
            parts.append(out)
        try:
            import shapely  # noqa: F401
            have_shapely = True
        except ImportError:
            have_shapely = False
            print("python3-shapely is not installed: net areas not compared")
        for p in parts:
            if have_shapely:
                why = net_area_failure(tool, p, sources.get(p))
                if why:
                    failures.append(why)
            for mode in ("", "--nest"):
                a = p + mode + ".a.dxf"
                run(tool, "export", p, a, *([mode] if mode else []))
                errors, fixes = audit(a)
                if errors or fixes:
                    failures.append("%s %s: audit %d errors, %d fixes" % (p, mode, errors, fixes))
            # The inch form imported again with its lead-ins left out gives the same drawing.
            a = p + ".a.dxf"
            back = p + ".back.prt"
            run(tool, "import", a, back, "--units", "inch", "--join", "0", "--cleanup", "0", "--layer", "LEADENTS=12",
                "--drawing-order", "1")
            b = p + ".b.dxf"
            run(tool, "export", back, b)
            ea, eb = entities(a), entities(b)
            left = list(eb)
            worst = 0.0
            for x in ea:
                def gap(y):
                    if y[0] != x[0]:
                        return 1e9
                    return max(abs(u - v) for u, v in zip(x[1:], y[1:]))
                best = min(left, key=gap, default=None)
                if best is None:
                    worst = 1e9
                    break
                worst = max(worst, gap(best))
                left.remove(best)
            # Part coordinates are single precision: when the clean-up of the first import moved the
            # origin, the second import rounds them afresh, a few units of the last place.
            if len(ea) != len(eb) or worst > 1e-5:
                failures.append("%s: %d entities exported, %d after the round trip, %g apart" % (p, len(ea), len(eb), worst))
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


main()
