#!/usr/bin/python3
"""No rapid move crosses a hole already cut, where feature avoidance finds an order that keeps off
them: every rapid of the part, from where one path's cut ends to the next path's pierce point, is
measured by shapely against the holes cut before it (those larger than the configuration's "Minimum
hole area", etched paths aside). The parts: the sample parts of data/parts sequenced by `tarnex-tool
sequence`, and the sample drawings converted with "Use feature avoidance" on and the sample
configuration; a part holds no crossing rapid, and the blocked rapids the sequence reports are those
measured here. The sample nest, nested and written as a user does (Create NC sequences the nest it
is given), is read back from its program as the plot runs it: every rapid between two cuts is held
against the parts and holes cut before it, closed by the cuts themselves (shapely polygonizes the
cut moves), and crosses a part already cut only where the sequencer found no clear way and counts
it blocked. Skips (77) without ezdxf, shapely or numpy.

check_rapids.py TARNEX_TOOL ROOT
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
    from check_contours import contour_points, dump_values, stored_contours
    from check_leads import lead_lines
    from shapely.geometry import LineString, Polygon
    from shapely.ops import polygonize, unary_union
except ImportError:
    print("ezdxf, shapely or numpy is not installed: python3-ezdxf, python3-shapely, python3-numpy; skipped")
    sys.exit(77)

# The configuration's "Minimum hole area" by default, square inches: smaller holes never block.
MIN_HOLE_AREA = 0.0625


def crossing_rapids(name, d):
    """The rapids of a dumped part, in its cut order, that cross a hole cut before them."""
    holes = []
    failures = []
    at = None
    for prefix, start, elements in stored_contours(d):
        if prefix == "Outline":
            continue
        leads = dict(lead_lines(d, prefix, start, elements))
        pierce = tuple(map(float, d[prefix + "/Lead"].split()))
        if at is not None:
            rapid = LineString([at, pierce])
            for hole_name, hole in holes:
                # Through the hole, not along or onto its edge where the move starts or ends.
                inside = rapid.intersection(hole.buffer(-1e-4)).length if rapid.length > 0 else 0
                if inside > 1e-4:
                    failures.append("%s: the rapid from %s to %s (%s) crosses %s, cut before it (%.4f in. over it)"
                                    % (name, "(%.4f, %.4f)" % at, "(%.4f, %.4f)" % pierce, prefix, hole_name, inside))
        out = leads.get("lead-out")
        at = tuple(out[-1]) if out else tuple(map(float, d[prefix + "/CutEnd"].split()[1:]))
        etched = d.get(prefix + "/Type") not in ("0", None)
        area = float(d[prefix + "/Area"])
        if not etched and area > MIN_HOLE_AREA:
            holes.append((prefix, Polygon(contour_points(start, elements, 0.01)).buffer(0)))
    return failures


def plotted_moves(text):
    """The moves the plot lists, each (rapid, points from its start to its end), arcs flattened."""
    at = (0.0, 0.0)
    for line in text.splitlines():
        w = line.split()
        if not w or w[0] not in ("STRAIGHT_TRAVERSE", "STRAIGHT_FEED", "ARC_FEED"):
            continue
        to = (float(w[1]), float(w[2]))
        points = [at, to]
        if w[0] == "ARC_FEED":
            cx, cy = float(w[3]), float(w[4])
            r = math.hypot(at[0] - cx, at[1] - cy)
            a0, a1 = math.atan2(at[1] - cy, at[0] - cx), math.atan2(to[1] - cy, to[0] - cx)
            if w[5] == "ccw":
                a1 += 2 * math.pi if a1 <= a0 + 1e-9 else 0
            else:
                a1 -= 2 * math.pi if a1 >= a0 - 1e-9 else 0
            n = max(2, int(abs(a1 - a0) / 0.05))
            points = [at] + [(cx + r * math.cos(a0 + (a1 - a0) * i / n), cy + r * math.sin(a0 + (a1 - a0) * i / n))
                             for i in range(1, n)] + [to]
        yield w[0] == "STRAIGHT_TRAVERSE", points
        at = to


def nest_crossings(moves):
    """The rapids between two cuts (each the moves of the head between them) that pass over a part
    already cut, with the length of each over it. A part is a region that its cut moves close whole
    and that no larger one holds; it is cut once the cuts so far close it. (A part's own holes are
    its own order's, held above for the sample parts sequenced.)"""
    moves = list(moves)
    regions = [Polygon(f.exterior) for f in polygonize(unary_union([LineString(p) for r, p in moves if not r]))
               if f.area > MIN_HOLE_AREA]
    parts = [f for f in regions if not any(g.area > f.area and g.contains(f.representative_point()) for g in regions)]
    found, cuts, rapid, cut = [], [], [], None
    for is_rapid, points in moves + [(False, [])]:
        if is_rapid:
            rapid.append(LineString(points))
            continue
        if rapid and cut is not None:
            over = sum(r.intersection(cut).length for r in rapid)
            if over > 1e-3:
                found.append(("(%.3f, %.3f)" % rapid[0].coords[0], "(%.3f, %.3f)" % rapid[-1].coords[-1], over))
        rapid = []
        if points:
            cuts.append(LineString(points))
            faces = [Polygon(f.exterior) for f in polygonize(unary_union(cuts)) if f.area > MIN_HOLE_AREA]
            done = unary_union(faces) if faces else None
            closed = [p for p in parts if done is not None and p.difference(done).area < 1e-4]
            cut = unary_union(closed).buffer(-1e-3) if closed else None
    return found


def check_nest(tool, root, config, work, env):
    """The sample nest's program holds no move over a part already cut that the sequence does not
    count blocked."""
    nested = os.path.join(work, "sample-nested.nst")
    program = os.path.join(work, "sample.cnc")
    steps = [("nest", os.path.join(root, "data", "nests", "sample.nst"), nested, "--config", config),
             ("sequence", nested, os.path.join(work, "sample-sequenced.nst")),
             ("nc", nested, program, "--config", config),
             ("plot", program, "--moves", "--config", config)]
    out = None
    for step in steps:
        # The sample nest names its parts from the top of the tree.
        out = run(tool, *step, env=env, cwd=root)
        if out.returncode:
            return ["sample nest: %s failed: %s" % (step[0], out.stderr.strip())]
        if step[0] == "sequence":
            reported = int(dump_values(out.stdout)["blocked rapids"])
    found = nest_crossings(plotted_moves(out.stdout))
    print("nest rapids: %d over parts already cut, %d counted blocked by the sequence" % (len(found), reported))
    if len(found) <= reported:
        return []
    return ["sample nest: the rapid from %s to %s passes %.3f in. over what is cut" % f for f in found] + \
        ["sample nest: %d rapids pass over parts already cut, the sequence counts %d blocked" % (len(found), reported)]


def run(tool, *args, env=None, cwd=None):
    return subprocess.run([tool] + list(args), capture_output=True, text=True, env=env, cwd=cwd)


def main():
    tool, root = sys.argv[1], sys.argv[2]
    config = os.path.join(root, "data", "config", "Sample.CFG")
    failures = []
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "home"))
        parts = []
        for part in sorted(glob.glob(os.path.join(root, "data", "parts", "*.prt"))):
            out = os.path.join(work, os.path.basename(part) + "-sequenced.prt")
            r = run(tool, "sequence", part, out, env=env)
            if r.returncode:
                failures.append("%s: sequence failed: %s" % (part, r.stderr.strip()))
                continue
            reported = dump_values(r.stdout).get("blocked rapids")
            parts.append((os.path.basename(out), out, reported))
        for drawing in sorted(glob.glob(os.path.join(root, "data", "drawings", "*.dxf")) +
                              glob.glob(os.path.join(root, "data", "drawings", "*.igs"))):
            out = os.path.join(work, os.path.basename(drawing) + ".prt")
            r = run(tool, "import", drawing, out, "--config", config, "--feature-avoidance", "1", env=env)
            if r.returncode:
                failures.append("%s: import failed: %s" % (drawing, r.stderr.strip()))
                continue
            parts.append((os.path.basename(drawing) + " converted", out, None))
        for name, part, reported in parts:
            out = run(tool, "dump", part)
            if out.returncode:
                failures.append("%s: %s" % (name, out.stderr.strip()))
                continue
            found = crossing_rapids(name, dump_values(out.stdout))
            if reported is not None and int(reported) != len(found):
                failures.append("%s: the sequence reports %s blocked rapids, %d cross a cut hole"
                                % (name, reported, len(found)))
            failures += found
        print("rapids: %d parts" % len(parts))
        failures += check_nest(tool, root, config, work, env)
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
