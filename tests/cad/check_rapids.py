#!/usr/bin/python3
"""No rapid move crosses a hole already cut, where feature avoidance finds an order that keeps off
them: every rapid of the part, from where one path's cut ends to the next path's pierce point, is
measured by shapely against the holes cut before it (those larger than the configuration's "Minimum
hole area", etched paths aside). The parts: the sample parts of data/parts sequenced by `tarnex-tool
sequence`, and the sample drawings converted with "Use feature avoidance" on and the sample
configuration; a part holds no crossing rapid, and the blocked rapids the sequence reports are those
measured here. Skips (77) without ezdxf, shapely or numpy.

check_rapids.py TARNEX_TOOL ROOT
"""
import glob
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


def run(tool, *args, env=None):
    return subprocess.run([tool] + list(args), capture_output=True, text=True, env=env)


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
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
