#!/usr/bin/python3
"""Every DWG drawing of the shared DWG folder against its DXF twin, written by the same program:
read by tarnex-tool, the DWG (through LibreDWG) gives the layers, the lines, circles and arcs of
each layer, their lengths, the texts and the unit its twin gives; converted with the defaults it
gives the status, and the part (area, size, contours), its twin gives. Fit-point splines leave
room: their curve between the fit points is the reader's own (LibreDWG computed control points for
the DXF twin), so a layer with such a spline may differ in its number of fitted arcs and, by 0.1 %,
in length. The R14 DXF writer turned the drawing's table and multileader (which a DXF reader leaves
out from R2000 on) into inserts of anonymous blocks: they are taken out of that twin before it is
read. Skips (77) when the folder or the DWG reader is missing.

check_dwg.py TARNEX_TOOL DWG_FOLDER
"""
import glob
import os
import re
import subprocess
import sys
import tempfile


def run(tool, *args):
    return subprocess.run([tool] + list(args), capture_output=True, text=True)


def values(out):
    return dict(line.split(" = ", 1) for line in out.splitlines() if " = " in line)


def without_writer_blocks(src, dst):
    """The twin with its top-level inserts of "*T" and "*X" blocks taken out."""
    lines = open(src, encoding="utf-8", errors="surrogateescape").read().split("\n")
    pairs = [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    out, entity, section, prev = [], [], None, None
    def flush():
        nonlocal entity
        name = next((v for c, v in entity if c.strip() == "2"), "")
        if not (section == "ENTITIES" and entity and entity[0][1] == "INSERT" and re.match(r"\*[TX]\d", name)):
            out.extend(entity)
        entity = []
    for code, value in pairs:
        if code.strip() == "0":
            flush()
        if code.strip() == "2" and prev == "SECTION":
            section = value
        if code.strip() == "0":
            prev = value
        entity.append((code, value))
    flush()
    with open(dst, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write("\n".join("%s\n%s" % p for p in out) + "\n")


def compare_drawings(name, dwg, dxf):
    failures = []
    layers = sorted({k.split("/")[1] for k in list(dwg) + list(dxf) if k.startswith("Layer/")})
    for layer in layers:
        p = "Layer/%s/" % layer
        if (p + "Length") not in dwg or (p + "Length") not in dxf:
            failures.append("%s: layer %s only in the %s" % (name, layer, "DWG" if p + "Length" in dwg else "DXF"))
            continue
        if dwg[p + "Circles"] != dxf[p + "Circles"]:
            failures.append("%s layer %s: %s circles, DXF twin %s" % (name, layer, dwg[p + "Circles"], dxf[p + "Circles"]))
        # A fitted spline gives lines and arcs: their sum, not each kind, is held to the twin's.
        a = int(dwg[p + "Lines"]) + int(dwg[p + "Arcs"])
        b = int(dxf[p + "Lines"]) + int(dxf[p + "Arcs"])
        if a != b and abs(a - b) > max(2, b // 100):
            failures.append("%s layer %s: %d lines and arcs, DXF twin %d" % (name, layer, a, b))
        la, lb = float(dwg[p + "Length"]), float(dxf[p + "Length"])
        if abs(la - lb) > 1e-3 * max(1.0, lb):
            failures.append("%s layer %s: length %.3f, DXF twin %.3f" % (name, layer, la, lb))
    for key in ("Inch", "Unit", "Texts", "Layers"):
        if dwg.get(key) != dxf.get(key):
            failures.append("%s: %s %s, DXF twin %s" % (name, key, dwg.get(key), dxf.get(key)))
    for key in sorted(k for k in dxf if k.startswith("Text[") and k.endswith(("/String", "/Layer", "/Height"))):
        if dwg.get(key) != dxf[key]:
            failures.append("%s: %s %r, DXF twin %r" % (name, key, dwg.get(key), dxf[key]))
    for key in ("MinX", "MinY", "MaxX", "MaxY"):
        a, b = float(dwg[key]), float(dxf[key])
        if abs(a - b) > 1e-3 * max(1.0, abs(float(dxf["Width"])) + abs(float(dxf["Height"]))):
            failures.append("%s: %s %s, DXF twin %s" % (name, key, dwg[key], dxf[key]))
    return failures


def compare_parts(name, dwg, dxf):
    failures = []
    for key in ("Area", "Width", "Height"):
        if key in dxf and abs(float(dwg.get(key, "nan")) - float(dxf[key])) > 1e-3 * max(1.0, abs(float(dxf[key]))):
            failures.append("%s part: %s %s, DXF twin %s" % (name, key, dwg.get(key), dxf[key]))
    count = lambda d: len({k.split("/")[0] for k in d if k.startswith("Features[")})
    if count(dwg) != count(dxf):
        failures.append("%s part: %d features, DXF twin %d" % (name, count(dwg), count(dxf)))
    return failures


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    drawings = sorted(glob.glob(os.path.join(folder, "*.dwg")))
    if not drawings:
        print("no DWG drawings in %s; skipped" % folder)
        sys.exit(77)
    probe = run(tool, "dump", drawings[0])
    if probe.returncode != 0 and "not installed" in probe.stderr:
        print(probe.stderr.strip() + "; skipped")
        sys.exit(77)
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for path in drawings:
            name = os.path.basename(path)
            twin = path[:-4] + ".dxf"
            if not os.path.exists(twin):
                failures.append("%s: no DXF twin" % name)
                continue
            if "_r14" in name:
                fixed = os.path.join(work, os.path.basename(twin))
                without_writer_blocks(twin, fixed)
                twin = fixed
            got = [run(tool, "dump", p) for p in (path, twin)]
            if any(r.returncode for r in got):
                failures += ["%s: %s" % (name, r.stderr.strip()) for r in got if r.returncode]
                continue
            failures += compare_drawings(name, values(got[0].stdout), values(got[1].stdout))
            parts = [os.path.join(work, "%s-%d.prt" % (name, i)) for i in range(2)]
            made = [run(tool, "import", p, out) for p, out in zip((path, twin), parts)]
            status = [r.returncode for r in made]
            # The status of the last line, without the drawing's name.
            said = [r.stderr.strip().splitlines()[-1].split(": ", 1)[-1] if r.stderr.strip() else "" for r in made]
            if status[0] != status[1] or said[0] != said[1]:
                failures.append("%s: converts with %s, DXF twin with %s" % (name, said[0] or "success", said[1] or "success"))
            elif status[0] == 0:
                dumps = [values(run(tool, "dump", p).stdout) for p in parts]
                failures += compare_parts(name, *dumps)
            print("%s: %s" % (name, said[0] or "a part"))
    for line in failures:
        print(line)
    print("DWG drawings: %d, failures %d" % (len(drawings), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
