#!/usr/bin/python3
"""Reads the test drawings with ezdxf and with tarnex-tool and compares what both find: the curve
length of every layer (entities of blocks take the layer of the innermost insert that places them),
the extents, each TEXT's string, position, height and rotation, and the lines of each MTEXT, each
in the unit the drawing declares (the ezdxf drawings from R2000 on declare metres: 1000 mm each).
The drawings of one version in
ASCII and binary form, and the versions from R2000 on, must dump alike. Skips (77) without ezdxf.

check_drawings.py TARNEX_TOOL FOLDER
"""
import math
import subprocess
import sys

try:
    import ezdxf
    from ezdxf import path as ezpath
except ImportError:
    print("ezdxf is not installed: python3-ezdxf; skipped")
    sys.exit(77)


def dump(tool, f):
    out = subprocess.run([tool, "dump", f], capture_output=True, text=True, check=True).stdout
    return dict(line.split(" = ", 1) for line in out.splitlines() if " = " in line)


# A declared $INSUNITS other than inch or millimetre is read in one of them: so many of it.
SCALE = {2: 12, 5: 10, 6: 1000, 10: 36, 14: 100}


def walk(entities, layer, out, k=1.0):
    for e in entities:
        t = e.dxftype()
        lay = layer if layer is not None else e.dxf.layer
        if t == "INSERT":
            walk(e.virtual_entities(), e.dxf.layer, out, k)
        elif t in ("LINE", "ARC", "CIRCLE", "ELLIPSE", "SPLINE", "LWPOLYLINE", "POLYLINE"):
            p = ezpath.make_path(e)
            pts = [(v.x * k, v.y * k) for v in p.flattening(0.0005 / k)]
            length = sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))
            # A spline of fit points alone has no one interpolation (CAD programs differ in their end
            # tangents): its length may differ by 1 %.
            slack = 0.01 * length if t == "SPLINE" and not e.control_point_count() else 0.002 * k
            out.setdefault(lay, []).append((length, pts, slack))
        elif t == "TEXT":
            out.setdefault("#text", []).append(e)
        elif t == "MTEXT":
            out.setdefault("#mtext", []).append(e)


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    import glob
    files = sorted(glob.glob(folder + "/kinds-*.dxf"))
    failures = []
    dumps = {}
    for f in files:
        d = dump(tool, f)
        dumps[f] = d
        doc = ezdxf.readfile(f)
        # The drawing's numbers times its unit's, as the reader takes them.
        k = SCALE.get(doc.header.get("$INSUNITS", 0), 1)
        found = {}
        walk(doc.modelspace(), None, found, k)
        xs, ys = [], []
        for lay, items in found.items():
            if lay.startswith("#"):
                continue
            ours = float(d.get("Layer/%s/Length" % lay, "0"))
            theirs = sum(l for l, _, _ in items)
            # Each fitted piece may stray by the fit accuracy; lengths agree far closer.
            if abs(ours - theirs) > sum(slack for _, _, slack in items) + 1e-3 * k:
                failures.append("%s layer %s: length %.4f, ezdxf %.4f" % (f, lay, ours, theirs))
            for _, pts, _ in items:
                xs += [p[0] for p in pts]
                ys += [p[1] for p in pts]
        for key, value in (("MinX", min(xs)), ("MaxX", max(xs)), ("MinY", min(ys)), ("MaxY", max(ys))):
            if abs(float(d[key]) - value) > 0.01 * k:
                failures.append("%s %s: %s, ezdxf %.4f" % (f, key, d[key], value))
        texts = sorted((k[:9], v) for k, v in d.items() if k.startswith("Text[") and k.endswith("/String"))
        for e in found.get("#text", []):
            x, y = e.dxf.insert.x * k, e.dxf.insert.y * k
            match = [t for t, _ in texts if abs(float(d[t + "/X"]) - x) < 1e-6 * k and abs(float(d[t + "/Y"]) - y) < 1e-6 * k]
            if not match:
                failures.append("%s text at %.3f %.3f missing" % (f, x, y))
                continue
            t = match[0]
            if abs(float(d[t + "/Height"]) - e.dxf.height * k) > 1e-6 * k or abs(float(d[t + "/Rotation"]) - e.dxf.rotation) > 1e-3:
                failures.append("%s text %s: height or rotation differ" % (f, t))
            plain = e.plain_text().replace("\u2205", "").replace("\u00d8", "").strip()
            if d[t + "/String"].replace("%%c", "").strip() != plain.replace("%%c", "").strip():
                failures.append("%s text %s: %r, ezdxf %r" % (f, t, d[t + "/String"], plain))
        # A multi-line text attached at its top left and unrotated: one text per paragraph, the first
        # one height below the insertion point, all at its x, the first with ezdxf's first line.
        for e in found.get("#mtext", []):
            if e.dxf.attachment_point != 1 or e.dxf.get("rotation", 0):
                continue
            x, y, h = e.dxf.insert.x * k, e.dxf.insert.y * k, e.dxf.char_height * k
            lines = e.plain_text(split=True)
            below = sorted(
                (t for t, _ in texts if abs(float(d[t + "/X"]) - x) < 1e-6 * k and y - h - 1e-6 * k <= float(d[t + "/Y"]) + (len(lines) - 1) * 2 * h and float(d[t + "/Y"]) <= y - h + 1e-6 * k),
                key=lambda t: -float(d[t + "/Y"]),
            )
            if len(below) != len(lines):
                failures.append("%s mtext at %.3f %.3f: %d texts, ezdxf %d lines" % (f, x, y, len(below), len(lines)))
                continue
            if abs(float(d[below[0] + "/Y"]) - (y - h)) > 1e-5 * k or d[below[0] + "/String"].strip() != lines[0].strip():
                failures.append("%s mtext %s: %r at y %s, ezdxf %r at %.5f" % (f, below[0], d[below[0] + "/String"], d[below[0] + "/Y"], lines[0], y - h))
            if any(abs(float(d[t + "/Height"]) - h) > 1e-6 * k for t in below):
                failures.append("%s mtext at %.3f %.3f: heights differ" % (f, x, y))
    for f in files:
        if f.endswith("-bin.dxf") and dumps[f] != dumps[f.replace("-bin.dxf", ".dxf")]:
            failures.append("%s dumps unlike its ASCII form" % f)
    later = [f for f in files if "R12" not in f]
    for f in later[1:]:
        if dumps[f] != dumps[later[0]]:
            diff = [k for k in set(dumps[f]) | set(dumps[later[0]]) if dumps[f].get(k) != dumps[later[0]].get(k)]
            failures.append("%s dumps unlike %s: %s" % (f, later[0], sorted(diff)[:5]))
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


main()
