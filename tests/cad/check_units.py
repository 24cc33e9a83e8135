#!/usr/bin/python3
"""Every sample drawing of data/drawings and tests/data/cad, and a plate written here in metres,
centimetres, feet and inches and once only as metric, imported through each way its unit is chosen:
the user's "CAD Units" as `tarnex-tool settings` shows it, `--units`, and the configuration's units
from the drawing's extents, with `--units` winning over both and a drawing's declared unit ($INSUNITS
when it names a length unit, else $MEASUREMENT; the IGES units flag) over the other two, a unit
other than inch and millimetre scaled into inches. Each way gives contours of the same sizes and a
part whose area, cut length and size are those shapely finds in ezdxf's reading of the drawing, in
inches (the IGES plate's lines and arcs are read here from its parameter section); each contour runs
within its tolerance of its loop both ways (check_contours.source_loops), and the part exported by
tarnex-tool and read by ezdxf holds its contours within 0.1 %. The drawings of every entity kind
(kinds-*.dxf) hold no part, no closed loop around the rest, and are read back as drawings by
check_drawings.py. Skips (77) without ezdxf, shapely or numpy.

check_units.py TARNEX_TOOL ROOT
"""
import glob
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "config"))

try:
    import ezdxf
    from check_contours import (CLEANUP_TOLERANCE, contour_points, dump, dump_values, export, export_failures,
                                judged_dump, part_failures, source_loops, stored_contours)
    from shapely.affinity import scale
    from shapely.geometry import LineString, Polygon
    from shapely.ops import polygonize, unary_union
except ImportError:
    print("ezdxf, shapely or numpy is not installed: python3-ezdxf, python3-shapely, python3-numpy; skipped")
    sys.exit(77)
import cfg_struct
import checked  # noqa: E402

MM = 25.4


def settings_home(root, cad_units):
    home = os.path.join(root, "home-%d" % cad_units)
    os.makedirs(os.path.join(home, "tarnex"), exist_ok=True)
    with open(os.path.join(home, "tarnex", "settings.ini"), "w") as f:
        # As the program saves them: every value, the marker value "Start X" among them.
        f.write("[Software\\Korvane Zarerazadudo\\Quillmark]\nStart X=0\nCAD Units=%d\n" % cad_units)
    return home


def config(root, name, travel):
    """A configuration whose units come from the drawing's extents: inch up to the X travel."""
    path = os.path.join(root, name + ".CFG")
    cfg_struct.make(cfg_struct.CURRENT, path, ["UnitsFromDrawingExtents=1", "TravelMaxX=%g" % travel,
                                                "ConvertSplines=1", "ConversionAccuracy=0.005"])
    return path


def contour_sizes(d):
    """Each contour's area and cut length, whatever its start (the leads' place is the
    configuration's)."""
    return sorted((d[p + "/Area"], d[p + "/CutLength"]) for p, _, _ in stored_contours(d))


def part_figures(d):
    """Area, cut length of the closed contours, width and height of the outline (its leads aside)."""
    contours = stored_contours(d)
    length = sum(float(d[p + "/CutLength"]) for p, _, _ in contours)
    pts = contour_points(contours[0][1], contours[0][2], 0.01)
    xs, ys = [x for x, _ in pts], [y for _, y in pts]
    return {"area": float(d["Area"]), "length": length, "width": max(xs) - min(xs), "height": max(ys) - min(ys)}


def declared_inches(drawing):
    """Inches per unit of the drawing as its header declares it and whether that is an English
    unit, (None, True) when it declares none: a DXF drawing's $INSUNITS when it names a length unit,
    else its $MEASUREMENT; an IGES file's units flag (1 inch, 2 millimetre)."""
    if drawing.endswith(".igs"):
        lines = open(drawing, encoding="ascii").read().splitlines()
        text = "".join(line[:72] for line in lines if line[72:73] == "G")
        fields, i = [], 0
        while i < len(text) and len(fields) < 14:
            # A field is a string of n characters after nH, or anything up to the next comma.
            j = i
            while j < len(text) and text[j].isdigit():
                j += 1
            if j > i and j < len(text) and text[j] == "H":
                n = int(text[i:j])
                fields.append(text[j + 1:j + 1 + n])
                i = j + 1 + n + 1
            else:
                end = text.find(",", i)
                fields.append(text[i:end if end >= 0 else len(text)])
                i = end + 1 if end >= 0 else len(text)
        flag = fields[13].strip() if len(fields) > 13 else ""
        return {"1": (1.0, True), "2": (1 / MM, False)}.get(flag, (None, True))
    header = ezdxf.readfile(drawing).header
    units = header.get("$INSUNITS", 0)
    if units in (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14):
        return ezdxf.units.conversion_factor(units, ezdxf.units.IN), units in (1, 2, 3, 8, 9, 10)
    measurement = header.get("$MEASUREMENT")
    return (None, True) if measurement is None else ((1 / MM, False) if measurement else (1.0, True))


def iges_rings(drawing):
    """The closed loops of an IGES drawing of lines (110) and counter-clockwise arcs (100), largest
    first: its parameter lines read on their own."""
    text = "".join(line[:64] for line in open(drawing, encoding="ascii").read().splitlines() if line[72:73] == "P")
    lines = []
    for record in text.split(";"):
        fields = record.replace(" ", "").split(",")
        if fields[0] == "110":
            x1, y1, _, x2, y2, _ = map(float, fields[1:7])
            lines.append(LineString([(x1, y1), (x2, y2)]))
        elif fields[0] == "100":
            _, cx, cy, sx, sy, ex, ey = map(float, fields[1:8])
            r, a0 = math.hypot(sx - cx, sy - cy), math.atan2(sy - cy, sx - cx)
            sweep = (math.atan2(ey - cy, ex - cx) - a0) % (2 * math.pi) or 2 * math.pi
            n = 2000
            lines.append(LineString([(round(cx + r * math.cos(a0 + sweep * i / n), 6),
                                      round(cy + r * math.sin(a0 + sweep * i / n), 6)) for i in range(n + 1)]))
    faces = polygonize(unary_union(lines))
    return sorted((Polygon(f.exterior) for f in faces), key=lambda f: -f.area)


def outside_loops(drawing, inches):
    """The drawing's closed loops in inches, largest first, each with its tolerance (source_loops):
    the IGES plate's of lines and arcs."""
    if drawing.endswith(".igs"):
        loops = [(r, CLEANUP_TOLERANCE) for r in iges_rings(drawing)]
    else:
        loops = source_loops(ezdxf.readfile(drawing))
    return [(scale(r, inches, inches, origin=(0, 0)), tolerance) for r, tolerance in loops]


def generated_drawings(work):
    """One plate, 300 x 200 mm with a round hole, a slot and a rounded corner, written in metres,
    centimetres, feet and inches, and once declaring only that it is metric."""
    out = []
    for name, units, measurement in (("plate-m", 6, 1), ("plate-cm", 5, 1), ("plate-ft", 2, 0),
                                     ("plate-in", 1, 0), ("plate-metric", None, 1)):
        k = 1 / ezdxf.units.conversion_factor(units or ezdxf.units.MM, ezdxf.units.MM)
        doc = ezdxf.new("R2000")
        doc.header["$MEASUREMENT"] = measurement
        if units is None:
            doc.header["$INSUNITS"] = 0
        else:
            doc.units = units
        m = doc.modelspace()
        q = math.tan(math.pi / 8)
        m.add_lwpolyline([(x * k, y * k, 0, 0, b) for x, y, b in
                          ((0, 0, 0), (300, 0, 0), (300, 170, q), (270, 200, 0), (0, 200, 0))],
                         format="xyseb", close=True)
        m.add_circle((80 * k, 100 * k), 40 * k)
        m.add_lwpolyline([(x * k, y * k, 0, 0, b) for x, y, b in ((160, 60, 0), (240, 60, 1), (240, 90, 0),
                                                                   (160, 90, 1))], format="xyseb", close=True)
        path = os.path.join(work, name + ".dxf")
        doc.saveas(path)
        out.append(path)
    return out


def outside_figures(rings):
    x0, y0, x1, y1 = rings[0].bounds
    return {"area": rings[0].area - sum(r.area for r in rings[1:]),
            "length": sum(r.exterior.length for r in rings), "width": x1 - x0, "height": y1 - y0}


def drawing_failures(name, drawing, inches, inch, shown, runs, exported):
    """What is wrong with one drawing's imports: inches per unit of the drawing, inch whether it is
    read as an inch drawing, runs holds (way, import run, dump text or None), exported the first
    part's export (check_contours.export)."""
    unit = "inch" if inch else "mm"
    failures = []
    if "Quillmark\\CAD Units = %d [user file]" % (1 if inch else 0) not in shown:
        failures.append("%s: tarnex-tool settings does not show the user's CAD Units" % name)
    loops = outside_loops(drawing, inches)
    figures = []
    for way, run, out in runs:
        if run.returncode != 0:
            failures.append("%s (%s): import failed: %s" % (name, way, run.stderr.strip()))
            continue
        d = dump_values(out)
        figures.append((way, part_figures(d)))
        if len(figures) == 1:
            # Each contour on its own, against the drawing's loop and back, and its export.
            failures += part_failures("%s (%s)" % (name, way), d, loops)
            failures += export_failures("%s (%s)" % (name, way), exported, d)
            first = contour_sizes(d)
        elif contour_sizes(d) != first:
            failures.append("%s (%s): contours unlike those of the %s" % (name, way, runs[0][0]))
    if not figures:
        return failures
    ref = outside_figures([r for r, _ in loops])
    # The clean-up may move each contour by its tolerance, so each side of the size and the
    # area along the whole cut length.
    slack = ref["length"] * CLEANUP_TOLERANCE
    for way, got in figures:
        for key, want in ref.items():
            near = {"area": slack + 1e-3 * want, "length": 1e-3 * want}.get(key, 2 * CLEANUP_TOLERANCE)
            if abs(got[key] - want) > near:
                failures.append("%s (%s): %s %.5f, shapely %.5f (inch)" % (name, way, key, got[key], want))
    print("%s: %s, area %.4f, cut length %.4f, %.4f x %.4f inch" %
          (name, unit, ref["area"], ref["length"], ref["width"], ref["height"]))
    return failures


def main():
    tool, root = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        drawings = sorted(glob.glob(os.path.join(root, "data", "drawings", "*.dxf")) +
                          glob.glob(os.path.join(root, "data", "drawings", "*.igs")) +
                          [f for f in glob.glob(os.path.join(root, "tests", "data", "cad", "*.dxf"))
                           if not os.path.basename(f).startswith("kinds-")]) + generated_drawings(work)
        for drawing in drawings:
            name = os.path.basename(drawing)
            declared, inch = declared_inches(drawing)
            # A drawing that declares no unit is read here as inches, by the ways that say so.
            inches = declared or 1.0
            unit = "inch" if inch else "mm"
            read = dump(tool, drawing)
            span = float(read["Width"]) + float(read["Height"])
            # The configuration says inch for a drawing within its travel, millimetres beyond it.
            right_cfg = config(work, "right-" + name, span * 10 if inch else span / 10)
            wrong_cfg = config(work, "wrong-" + name, span / 10 if inch else span * 10)
            right_home, wrong_home = settings_home(work, 1 if inch else 0), settings_home(work, 0 if inch else 1)
            shown = subprocess.run([tool, "settings"], capture_output=True, text=True, check=True,
                                   env=dict(os.environ, XDG_CONFIG_HOME=right_home)).stdout
            ways = [("user's CAD Units", right_home, []), ("configuration", wrong_home, ["--config", right_cfg])]
            if declared:
                # The drawing's own unit over the user's and the configuration's.
                ways.append(("declared over settings and configuration", wrong_home, ["--config", wrong_cfg]))
            if inches in (1.0, 1 / MM):
                # --units takes the drawing's numbers in the unit given, whatever it declares.
                ways += [("--units", wrong_home, ["--units", unit]),
                         ("--units over settings and configuration", wrong_home,
                          ["--units", unit, "--config", wrong_cfg])]
            # Every run of the tool first, so that what is judged is known before it is judged.
            runs = []
            for i, (way, home, args) in enumerate(ways):
                part = os.path.join(work, "%s-%d.prt" % (name, i))
                run = subprocess.run([tool, "import", drawing, part] + args,
                                     capture_output=True, text=True, env=dict(os.environ, XDG_CONFIG_HOME=home))
                out = subprocess.run([tool, "dump", part], capture_output=True, text=True,
                                     check=True).stdout if run.returncode == 0 else None
                runs.append((way, run, out))
            exported = export(tool, os.path.join(work, "%s-0.prt" % name))
            with open(drawing, "rb") as f:
                # The settings' file and the parts are in a temporary folder: their names are left out.
                k = checked.key([], f.read(), repr(sorted(read.items())),
                                [line for line in shown.splitlines() if not line.startswith("user file = ")],
                                *[repr((way, run.returncode, run.stderr, out and judged_dump(out)))
                                  for way, run, out in runs], exported[1])
            if checked.before(k):
                continue
            found = drawing_failures(name, drawing, inches, inch, shown, runs, exported)
            if not found:
                checked.passed(k)
            failures += found
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
