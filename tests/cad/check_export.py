#!/usr/bin/python3
"""Every sample drawing and shape imported, exported as DXF and checked with ezdxf: its audit finds
no error and fixes nothing, and the export imported again exports to the same lines, arcs and
circles within 1e-6. Skips (77) without ezdxf.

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
    for e in doc.modelspace():
        t = e.dxftype()
        if e.dxf.layer == "LEADENTS":
            continue
        if t == "LINE":
            a, b = sorted([tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]])
            out.append((t, a[0], a[1], b[0], b[1]))
        elif t == "CIRCLE":
            out.append((t, e.dxf.center.x, e.dxf.center.y, e.dxf.radius, 0))
        elif t == "ARC":
            out.append((t, e.dxf.center.x, e.dxf.center.y, e.dxf.radius, e.dxf.start_angle % 360))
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
            if len(ea) != len(eb) or any(
                    x[0] != y[0] or max(abs(u - v) for u, v in zip(x[1:], y[1:])) > 1e-6 for x, y in zip(ea, eb)):
                failures.append("%s: %d entities exported, %d after the round trip" % (p, len(ea), len(eb)))
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


main()
