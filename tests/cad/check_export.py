#!/usr/bin/python3
"""Every sample drawing and shape imported, exported as DXF and checked with ezdxf: its audit finds
no error and fixes nothing, and the export imported again exports to the same lines, arcs and
circles within 1e-5 (part coordinates are single precision). Skips (77) without ezdxf.

check_export.py TARNEX_TOOL DRAWINGS_FOLDER
"""
import glob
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


def audit(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    return len(auditor.errors), len(auditor.fixes)


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        parts = []
        for f in sorted(glob.glob(folder + "/*.dxf") + glob.glob(folder + "/*.igs")):
            units = "mm" if "-mm." in f else "inch"
            out = os.path.join(work, os.path.basename(f) + ".prt")
            run(tool, "import", f, out, "--units", units)
            parts.append(out)
        for n in range(1, 25):
            out = os.path.join(work, "shape%d.prt" % n)
            run(tool, "shape", str(n), out)
            parts.append(out)
        for p in parts:
            for mode in ("", "--nest"):
                a = p + mode + ".a.dxf"
                run(tool, "export", p, a, *([mode] if mode else []))
                errors, fixes = audit(a)
                if errors or fixes:
                    failures.append("%s %s: audit %d errors, %d fixes" % (p, mode, errors, fixes))
            # The inch form imported again with its lead-ins left out gives the same drawing.
            a = p + ".a.dxf"
            back = p + ".back.prt"
            run(tool, "import", a, back, "--units", "inch", "--join", "0", "--cleanup", "0", "--layer", "LEADENTS=12")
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
