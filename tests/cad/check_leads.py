#!/usr/bin/python3
"""No lead pierces the part: every lead-in and lead-out of a hole lies in the hole, every one of
the outline outside the part, judged by shapely on the part's stored paths. The parts: the sample
parts of data/parts, the sample drawings of data/drawings converted with the sample configuration's
default leads, and a drawing made here of holes with acute corners (triangles of 15 to 60 degrees,
a slot, holes too small for a lead) in an outline with an inner corner; each with the leads it has,
with leads of 5 mm at 90 degrees (2 mm out) given to every path, and those sequenced again. Skips
(77) without ezdxf, shapely or numpy.

check_leads.py TARNEX_TOOL ROOT
"""
import glob
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

try:
    import ezdxf
    from check_contours import contour_points, dump_values, stored_contours
    from shapely.geometry import LineString, Point, Polygon
except ImportError:
    print("ezdxf, shapely or numpy is not installed: python3-ezdxf, python3-shapely, python3-numpy; skipped")
    sys.exit(77)

ezdxf.options.write_fixed_meta_data_for_testing = True
MM = 1 / 25.4


def acute_drawing(path):
    """A plate in inches with triangles whose sharpest corner is drawn first, a slot, two holes too
    small for a 5 mm lead, in an L-shaped outline drawn from its inner corner."""
    doc = ezdxf.new("R2000")
    doc.units = ezdxf.units.IN
    doc.header["$MEASUREMENT"] = 0
    m = doc.modelspace()
    m.add_lwpolyline([(6, 4), (6, 8), (0, 8), (0, 0), (12, 0), (12, 4)], close=True)
    for i, degrees in enumerate((15, 25, 40, 60)):
        x, a = 1 + 2.6 * i, math.radians(degrees)
        m.add_lwpolyline([(x, 1), (x + 2, 1 + 2 * math.tan(a) * 0.5), (x + 2 * math.cos(a), 1 + 2 * math.sin(a))],
                         close=True)
    m.add_lwpolyline([(1, 5, 0, 0, 0), (4, 5, 0, 0, 1), (4, 5.4, 0, 0, 0), (1, 5.4, 0, 0, 1)], format="xyseb", close=True)
    m.add_circle((8, 2.5), 0.08)
    m.add_circle((10, 2.5), 0.15)
    doc.saveas(path)


def ring(start, elements):
    pts = contour_points(start, elements, 0.002)
    return Polygon(pts).buffer(0)


def lead_lines(d, prefix, start, elements):
    """The lead-in from its pierce point to the start and the lead-out from the end, as lines."""
    out = []
    pierce = tuple(map(float, d[prefix + "/Lead"].split()))
    pts = [pierce]
    i = 0
    while "%s/LeadInList[%d]/X" % (prefix, i) in d:
        pts.append((float(d["%s/LeadInList[%d]/X" % (prefix, i)]), float(d["%s/LeadInList[%d]/Y" % (prefix, i)])))
        i += 1
    if len(pts) > 1 and math.dist(pts[0], pts[-1]) > 1e-6:
        out.append(("lead-in", pts))
    kind, ex, ey = d[prefix + "/CutEnd"].split()
    end = elements[-1][1:3] if elements else start
    if kind == "1":
        out.append(("lead-out", [end, (float(ex), float(ey))]))
    elif kind == "2":
        pts = [end]
        i = 0
        while "%s/LeadOutList[%d]/X" % (prefix, i) in d:
            pts.append((float(d["%s/LeadOutList[%d]/X" % (prefix, i)]), float(d["%s/LeadOutList[%d]/Y" % (prefix, i)])))
            i += 1
        out.append(("lead-out", pts))
    return out


def pierce_failures(name, d):
    failures = []
    for prefix, start, elements in stored_contours(d):
        if d.get(prefix + "/Type") not in ("0", None) and prefix != "Outline":
            continue  # etched paths have no leads that cut
        area = ring(start, elements)
        hole = prefix != "Outline"
        for which, pts in lead_lines(d, prefix, start, elements):
            line = LineString(pts)
            if hole:
                # In the hole: nothing of it outside, its far end off the contour.
                astray = line.difference(area.buffer(1e-6)).length
                far = Point(pts[0] if which == "lead-in" else pts[-1])
                if astray > 1e-5 or far.distance(area.exterior) < 1e-4:
                    failures.append("%s %s: its %s from %s leaves the hole (%.5f in. outside)"
                                    % (name, prefix, which, far.coords[0], astray))
            else:
                inside = line.intersection(area.buffer(-1e-6)).length
                if inside > 1e-5:
                    failures.append("%s %s: its %s enters the part (%.5f in.)" % (name, prefix, which, inside))
    return failures


def run(tool, *args):
    return subprocess.run([tool] + list(args), capture_output=True, text=True)


def main():
    tool, root = sys.argv[1], sys.argv[2]
    config = os.path.join(root, "data", "config", "Sample.CFG")
    failures = []
    with tempfile.TemporaryDirectory() as work:
        parts = sorted(glob.glob(os.path.join(root, "data", "parts", "*.prt")))
        drawings = sorted(glob.glob(os.path.join(root, "data", "drawings", "*.dxf")) +
                          glob.glob(os.path.join(root, "data", "drawings", "*.igs")))
        acute = os.path.join(work, "acute-holes.dxf")
        acute_drawing(acute)
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "home"))
        for drawing in drawings + [acute]:
            part = os.path.join(work, os.path.basename(drawing) + ".prt")
            r = subprocess.run([tool, "import", drawing, part, "--config", config], capture_output=True, text=True,
                               env=env)
            if r.returncode:
                failures.append("%s: import failed: %s" % (drawing, r.stderr.strip()))
                continue
            parts.append(part)
        for part in parts:
            name = os.path.basename(part)
            led = os.path.join(work, name + "-5mm.prt")
            sequenced = os.path.join(work, name + "-5mm-sequenced.prt")
            steps = [("its own leads", part, None),
                     ("5 mm leads", led, ["leads", part, led, "%.5f" % (5 * MM), "90", "%.5f" % (2 * MM), "90"]),
                     ("5 mm leads, sequenced", sequenced, ["sequence", led, sequenced])]
            for way, path, command in steps:
                if command:
                    r = run(tool, *command)
                    if r.returncode:
                        failures.append("%s (%s): %s" % (name, way, r.stderr.strip()))
                        break
                out = run(tool, "dump", path)
                if out.returncode:
                    failures.append("%s (%s): %s" % (name, way, out.stderr.strip()))
                    break
                failures += pierce_failures("%s (%s)" % (name, way), dump_values(out.stdout))
        print("leads: %d parts, each with its own leads, 5 mm leads and those sequenced" % len(parts))
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
